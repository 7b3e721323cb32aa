/*
 * Checks and builds the reward pads and spike strips that stand on a stage. PadSlotFaults judges a
 * parsed slot's words and its reach against the stage width, and BuildPadSlot then hangs the
 * matching template under the slot's object. Both look a pad's word up through KindOf, so what
 * passes the check can also be built.
 */
#include "levelkit/PadSlots.h"

#include <fmt/format.h>

#include <cmath>

namespace snowroll::levelkit {
namespace {

constexpr double kPadReach = 1.7;    // half the pad's base
constexpr double kSpikeReach = 3.1;  // half the strip's slot across the track

struct PadKind {
    const char* word;
    const char* reward;  // the RewardedController's Type
    const char* label;
};
constexpr PadKind kPadKinds[] = {{"speed", "SpeedBooster", "SPEED"}, {"protection", "ProtectionBooster", "SHIELD"}};

// Exactly one known word must follow the place. With none, two or an unknown one the result is
// null, which the check reports and the builder answers by adding nothing.
const PadKind* KindOf(const Slot& slot) {
    if (slot.words.size() != 1) return nullptr;
    for (const PadKind& kind : kPadKinds)
        if (slot.words[0] == kind.word) return &kind;
    return nullptr;
}

}  // namespace

bool IsPadSlot(const Slot& slot) { return slot.kind == "pad" || slot.kind == "spikes"; }

std::vector<std::string> PadSlotFaults(const Slot& slot, double stageWidth) {
    std::vector<std::string> faults;
    double reach = 0;
    const char* noun = slot.kind == "pad" ? "pad" : "spike strip";
    if (slot.kind == "pad") {
        if (!KindOf(slot)) faults.push_back("a pad is speed or protection: pad at X Z speed");
        reach = kPadReach;
    } else if (slot.kind == "spikes") {
        if (!slot.words.empty()) faults.push_back("a spike strip takes only its place: spikes at X Z");
        reach = kSpikeReach;
    } else {
        return faults;
    }
    // The reach is tested only once the words are good, so a slot gets one message at most. On a
    // stage 12 wide a spike strip fits up to 6 - 3.1 = 2.9 from the middle.
    if (faults.empty() && std::abs(slot.x) + reach > stageWidth / 2)
        faults.push_back(fmt::format("the {} reaches {} either side of x {} and leaves its stage, {} wide", noun, reach,
                                     slot.x, stageWidth));
    return faults;
}

void BuildPadSlot(Json& object, const Slot& slot) {
    Json child;
    if (slot.kind == "pad") {
        const PadKind* kind = KindOf(slot);
        if (!kind) return;
        child = Json{{"template", "props/RewardPad"},
                     {"name", "RewardPad"},
                     {"overrides", Json{{"Pad", Json{{"RewardedController", Json{{"Type", kind->reward}}}}},
                                        {"Pad/Label", Json{{"TextMesh", Json{{"text", kind->label}}}}}}}};
    } else if (slot.kind == "spikes") {
        child = Json{{"template", "props/SpikeStrip"}, {"name", "SpikeStrip"}};
    } else {
        return;
    }
    // The array is made on first use, so children already on the object are kept.
    if (!object.contains("children")) object["children"] = Json::array();
    object["children"].push_back(std::move(child));
}

}  // namespace snowroll::levelkit
