/*
 * Reads the words of gold slots, checks that a row of coins stays on its stage, and lays the coins
 * out as template instances grouped by stage. GoldRowFault and GoldPickups both read a slot
 * through ReadRow, so they agree on its count and step. GoldPickups does not look at the fault
 * ReadRow may leave, so it expects slots that have passed GoldRowFault.
 */
#include "levelkit/PickupSlots.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "levelkit/Layout.h"

namespace snowroll::levelkit {
namespace {

constexpr int kDefaultCount = 5;
constexpr double kDefaultStep = 3;
constexpr int kMaxCount = 40;
// A coin's trigger reaches 0.8 round it; the row keeps clear of the side walls.
constexpr double kWallClearance = 1;

struct GoldRow {
    int count = kDefaultCount;
    double step = kDefaultStep;
    std::string fault;
};

// Words come as key and value pairs in either order. A key left out keeps its default, one given
// twice takes the later value, and reading stops at the first fault.
GoldRow ReadRow(const Slot& slot) {
    GoldRow row;
    const auto& words = slot.words;
    for (size_t i = 0; i < words.size(); i += 2) {
        const std::string& key = words[i];
        if (i + 1 >= words.size()) {
            row.fault = fmt::format("gold {} has no value", key);
            return row;
        }
        const std::string& text = words[i + 1];
        if (key == "count") {
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row.count);
            if (error != std::errc() || end != text.data() + text.size() || row.count < 1 || row.count > kMaxCount)
                row.fault = fmt::format("gold count is a whole number from 1 to {}, not {}", kMaxCount, text);
        } else if (key == "step") {
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row.step);
            // Written as !(step > 0) rather than step <= 0 so that NaN, which from_chars can read,
            // is refused as well.
            if (error != std::errc() || end != text.data() + text.size() || !(row.step > 0))
                row.fault = fmt::format("gold step is a distance above 0, not {}", text);
        } else {
            row.fault = fmt::format("gold takes count and step, not {}", key);
        }
        if (!row.fault.empty()) return row;
    }
    return row;
}

// The z of the last coin. A row of n coins has n - 1 gaps, so the default row from z 10 ends at 10
// + 4 * 3 = 22.
double RowEnd(const Slot& slot, const GoldRow& row) { return slot.z + (row.count - 1) * row.step; }

Json Vec(double x, double y, double z) { return Json::array({x, y, z}); }

}  // namespace

std::optional<std::string> GoldRowFault(const Slot& slot, const StagePlan& stage) {
    const GoldRow row = ReadRow(slot);
    if (!row.fault.empty()) return row.fault;
    const double reach = stage.width / 2 - kWallClearance;
    // The row's near end is not tested here; the recipe parser's CheckSlot holds slot.z between
    // the stage's edges.
    if (std::abs(slot.x) > reach || RowEnd(slot, row) > stage.to)
        return fmt::format("the gold row from z {} to {} at x {} leaves its stage (x -{} … {}, z up to {})", slot.z,
                           RowEnd(slot, row), slot.x, reach, reach, stage.to);
    return std::nullopt;
}

Json GoldPickups(const Recipe& recipe) {
    Json pickups{{"name", "GoldPickups"}, {"children", Json::array()}};
    int coins = 0;
    for (size_t i = 0; i < recipe.stages.size(); ++i) {
        Json stage{{"name", fmt::format("Stage{}", i)}, {"children", Json::array()}};
        // Runs on through all the gold rows of one stage, so coin names do not repeat within their
        // group.
        int k = 0;
        for (const Slot& slot : recipe.stages[i].slots) {
            if (slot.kind != "gold") continue;
            const GoldRow row = ReadRow(slot);
            for (int c = 0; c < row.count; ++c)
                stage["children"].push_back(Json{{"template", "props/GoldCoin"},
                                                 {"name", fmt::format("Gold{}", k++)},
                                                 {"position", Vec(slot.x, 0, slot.z + c * row.step)}});
        }
        coins += k;
        // A stage without gold is left out but still uses up its index: with gold on the first and
        // third stages the groups are Stage0 and Stage2.
        if (k > 0) pickups["children"].push_back(std::move(stage));
    }
    if (coins == 0) return nullptr;
    return pickups;
}

}  // namespace snowroll::levelkit
