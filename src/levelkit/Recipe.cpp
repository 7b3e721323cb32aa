/*
 * Turns recipe text into a plan or a list of faults. Parser::Run reads the name, then the lines in
 * order, then checks the recipe as a whole and, if nothing has failed so far, how its stages,
 * connectors and slots fit together. Fault gathers messages in errors_ and lets the work go on, so
 * one run can report several. Lines belong together by position: a slot or a connector goes with
 * the last stage read, and the sizes of the stage and connector lists tell whether that stage is
 * still open.
 */
#include "levelkit/Recipe.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "levelkit/FinishSlots.h"
#include "levelkit/Layout.h"
#include "levelkit/PadSlots.h"
#include "levelkit/PickupSlots.h"
#include "levelkit/WallSlots.h"

namespace snowroll::levelkit {

// These names are also the words a connector line is read by, because KindFromName compares
// against them. Changing one changes the recipes that are accepted.
const char* KindName(ConnectorKind kind) {
    switch (kind) {
        case ConnectorKind::Water:
            return "water";
        case ConnectorKind::Lava:
            return "lava";
        case ConnectorKind::Stairs:
            return "stairs";
        case ConnectorKind::Trolley:
            return "trolley";
    }
    // The switch has no default case, which lets a compiler warn when an enumerator is added
    // without a name; this line answers values outside the enum.
    return "?";
}

namespace {

// std::less<> lets count() look up a string_view without building a string. A keyword listed here
// is read as a place plus loose words, and what those words mean is checked later in CheckSlot;
// pickup, blinker and door have nothing but their place checked there.
const std::set<std::string, std::less<>> kSlotKinds{"wall",   "obstacle", "pickup",  "pad", "spikes",
                                                    "finish", "gold",     "blinker", "door"};
constexpr int kMaxPoints = 64;

std::optional<ConnectorKind> KindFromName(std::string_view name) {
    // The kinds are listed by hand, so a new enumerator has to be added here as well as in
    // KindName before a recipe can use it.
    for (ConnectorKind kind :
         {ConnectorKind::Water, ConnectorKind::Lava, ConnectorKind::Stairs, ConnectorKind::Trolley})
        if (name == KindName(kind)) return kind;
    return std::nullopt;
}

// The whole word has to be a finite number. "12m" stops before its end and is refused, and so are
// an empty word, a leading plus, and inf or nan, which from_chars alone would let through.
std::optional<double> Number(std::string_view text) {
    double value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "1.5" stops at the point and is refused rather than cut to 1; a value too large for int is
// refused through the error code.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The words are views into the recipe text, which must stay alive while they are used. Everything
// from the first # on is dropped, so a blank or comment line gives no words. A carriage return
// counts as white space, so lines ending in CRLF read the same as others.
std::vector<std::string_view> Words(std::string_view line) {
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words;
    size_t i = 0;
    // The cast matters: std::isspace is undefined for negative values, which bytes above 127
    // become where char is signed.
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // After trailing white space no word was started and start equals i; the test keeps an
        // empty word out.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string Measure(double v) { return fmt::format("{}", v); }

// Good for one recipe. The plan, the faults and the line marks gather in the members, and Run
// moves the results out, so a second Run on the same object would start from leftovers.
class Parser {
public:
    explicit Parser(std::string_view name) : name_(name) {}

    ParsedRecipe Run(std::string_view text) {
        recipe_.name = name_;
        ReadName();
        int number = 0;
        size_t start = 0;
        // The <= makes the piece after the last newline count as a line even when it is empty:
        // "a\nb\n" gives three lines, and empty text gives one. The loop ends because start moves
        // past the size after the last piece.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            ReadLine(Words(text.substr(start, end - start)), ++number);
            start = end + 1;
        }
        lastLine_ = std::max(number, 1);
        CheckWhole();
        // The layout checks use stages.front() and connectors[i] without testing the sizes. They
        // may run only when reading left no fault, because that means at least one stage and
        // exactly one connector between each two neighbours.
        if (errors_.empty()) CheckLayout();
        ParsedRecipe result;
        result.errors = std::move(errors_);
        if (result.errors.empty()) result.recipe = std::move(recipe_);
        return result;
    }

private:
    using Fields = std::map<std::string, std::string_view, std::less<>>;

    template <typename... Args>
    void Fault(int line, fmt::format_string<Args...> f, Args&&... args) {
        // Records the message and returns normally, so a caller that cannot go on must return by
        // itself. The inner text goes in as an argument, so braces in a quoted word are not taken
        // for placeholders.
        errors_.push_back(
            fmt::format("level recipe {}, line {}: {}", name_, line, fmt::format(f, std::forward<Args>(args)...)));
    }

    void ReadName() {
        constexpr std::string_view prefix = "Level";
        // The min keeps the offset within the name, since substr throws when it is past the end.
        // "Level12" leaves "12", and a name of five letters or fewer leaves nothing.
        const std::string_view digits = std::string_view(name_).substr(std::min(name_.size(), prefix.size()));
        const auto level = WholeNumber(digits);
        // The order of the tests matters: WholeNumber refuses empty text, so !level ends the chain
        // before digits.front() could look at an empty view. Refusing a leading zero gives each
        // level one spelling, Level1 but not Level01.
        if (name_.rfind(prefix, 0) != 0 || !level || *level < 1 || digits.front() == '0' || digits.front() == '+')
            Fault(1, "a recipe is named \"Level\" and its level number (Level1, Level2 …), not \"{}\"", name_);
        else
            recipe_.level = *level;
        // After a bad name the level is still 0 and a centre is set all the same; the recorded
        // fault keeps that plan from being returned.
        recipe_.centre = DefaultCentre(recipe_.level);
    }

    // Reads `key value` pairs after the line's keyword; false after a fault.
    bool ReadFields(const std::vector<std::string_view>& words, size_t first, int line,
                    std::initializer_list<std::string_view> required, std::initializer_list<std::string_view> optional,
                    Fields& fields) {
        bool good = true;
        std::set<std::string_view> named;
        // Steps by pairs, so an unknown key takes its value along and the value is not mistaken
        // for the next key. For "stage from 0 too 20 width 8" the faults are the unknown field
        // "too" and then the missing field "to".
        for (size_t i = first; i < words.size(); i += 2) {
            const std::string_view key = words[i];
            const bool known = std::find(required.begin(), required.end(), key) != required.end() ||
                               std::find(optional.begin(), optional.end(), key) != optional.end();
            if (!known) {
                Fault(line, "{} has no field \"{}\"", words[0], key);
                good = false;
                continue;
            }
            // Noted before the value is looked for, so a key at the end of the line is reported as
            // having no value and not as missing too.
            named.insert(key);
            if (i + 1 >= words.size()) {
                Fault(line, "{} {} has no value", words[0], key);
                good = false;
                continue;
            }
            // emplace leaves the first value in place and returns false for a repeated key.
            if (!fields.emplace(std::string(key), words[i + 1]).second) {
                Fault(line, "{} {} is given twice", words[0], key);
                good = false;
            }
        }
        for (const std::string_view key : required)
            if (!named.count(key)) {
                Fault(line, "{} is missing its field \"{}\"", words[0], key);
                good = false;
            }
        return good;
    }

    // A field that is not in the map is no fault here: out keeps the default it came with, and
    // ReadFields has already reported a missing required one. The type of out picks between the
    // two overloads.
    bool Read(const Fields& fields, std::string_view key, int line, double& out) {
        const auto it = fields.find(key);
        if (it == fields.end()) return true;
        const auto value = Number(it->second);
        if (!value) {
            Fault(line, "{} should be a number, not \"{}\"", key, it->second);
            return false;
        }
        out = *value;
        return true;
    }
    // Chosen for int members such as rivals and points, so "8.0" is refused here although it would
    // pass as a distance.
    bool Read(const Fields& fields, std::string_view key, int line, int& out) {
        const auto it = fields.find(key);
        if (it == fields.end()) return true;
        const auto value = WholeNumber(it->second);
        if (!value) {
            Fault(line, "{} should be a whole number, not \"{}\"", key, it->second);
            return false;
        }
        out = *value;
        return true;
    }

    void ReadLine(const std::vector<std::string_view>& words, int line) {
        if (words.empty()) return;
        const std::string_view keyword = words[0];
        if (keyword == "tuning")
            ReadTuning(words, line);
        else if (keyword == "stage")
            ReadStage(words, line);
        else if (keyword == "connector")
            ReadConnector(words, line);
        else if (kSlotKinds.count(keyword))
            ReadSlot(words, line);
        else
            Fault(line,
                  "unknown line \"{}\"; a line starts with tuning, stage, connector, wall, obstacle, pickup, "
                  "pad, spikes, finish, blinker or door",
                  keyword);
    }

    void ReadTuning(const std::vector<std::string_view>& words, int line) {
        if (tuningLine_) {
            Fault(line, "a second tuning line; the first is on line {}", tuningLine_);
            return;
        }
        // Set before the fields are read, so a tuning line with faults still counts as the one
        // tuning line and CheckWhole does not also report that there is none.
        tuningLine_ = line;
        Fields fields;
        if (!ReadFields(words, 1, line, {"speed", "fill"}, {"rivals", "mitigation"}, fields)) return;
        Tuning& t = recipe_.tuning;
        // The || chain stops at the first value that cannot be read. Returning then keeps the
        // bounds below from complaining about defaults, such as a speed of 0, that nobody wrote.
        if (!Read(fields, "speed", line, t.speed) || !Read(fields, "fill", line, t.fill) ||
            !Read(fields, "rivals", line, t.rivals) || !Read(fields, "mitigation", line, t.mitigation))
            return;
        if (t.speed <= 0) Fault(line, "tuning speed must be above 0, not {}", Measure(t.speed));
        if (t.fill <= 0) Fault(line, "tuning fill must be above 0, not {}", Measure(t.fill));
        if (t.rivals != 2 && t.rivals != 3) Fault(line, "tuning rivals is 2 or 3, not {}", t.rivals);
        if (t.mitigation < 0) Fault(line, "tuning mitigation must not be below 0, not {}", Measure(t.mitigation));
    }

    void ReadStage(const std::vector<std::string_view>& words, int line) {
        // Tested before the new stage is added, when n stages need n connectors: after two stages
        // and one connector, the second stage still lacks its own. The stage is read even so, to
        // find its other faults.
        if (!recipe_.stages.empty() && recipe_.connectors.size() < recipe_.stages.size())
            Fault(line, "stage {} follows stage {} (line {}) with no connector between them", recipe_.stages.size() + 1,
                  recipe_.stages.size(), recipe_.stages.back().line);
        StagePlan stage;
        stage.line = line;
        Fields fields;
        const bool good = ReadFields(words, 1, line, {"from", "to", "width"}, {"points"}, fields) &&
                          Read(fields, "from", line, stage.from) && Read(fields, "to", line, stage.to) &&
                          Read(fields, "width", line, stage.width) && Read(fields, "points", line, stage.points);
        // Added even when it was read badly, so the slots and connector after it have a stage to
        // belong to. From here on stages.size() is this stage's number, counted from 1, as the
        // messages below use it.
        recipe_.stages.push_back(stage);
        if (!good) return;
        const double length = stage.to - stage.from;
        if (length < kMinStageLength)
            Fault(line, "stage {} runs from z {} to {}; a stage is at least {} long", recipe_.stages.size(),
                  Measure(stage.from), Measure(stage.to), Measure(kMinStageLength));
        if (stage.width < kMinStageWidth)
            Fault(line, "stage {} is {} wide; a stage is at least {} wide", recipe_.stages.size(), Measure(stage.width),
                  Measure(kMinStageWidth));
        if (stage.points < 2 || stage.points > kMaxPoints)
            Fault(line, "stage {} has {} wander points; a stage has 2 to {}", recipe_.stages.size(), stage.points,
                  kMaxPoints);
    }

    void ReadConnector(const std::vector<std::string_view>& words, int line) {
        if (recipe_.stages.empty()) {
            Fault(line, "a connector before the first stage; a connector joins the stage before it to the next");
            return;
        }
        // As many connectors as stages means the last stage already has its connector and the next
        // line should be a stage.
        if (recipe_.connectors.size() >= recipe_.stages.size()) {
            Fault(line, "a second connector after stage {}; one connector joins two stages", recipe_.stages.size());
            return;
        }
        ConnectorPlan connector;
        connector.line = line;
        if (words.size() < 2) {
            Fault(line, "connector has no kind; it is water, lava, stairs or trolley");
        } else {
            if (const auto kind = KindFromName(words[1]))
                connector.kind = *kind;
            else
                Fault(line, "unknown connector kind \"{}\"; it is water, lava, stairs or trolley", words[1]);
            Fields fields;
            // The result of Read can be dropped: a bad length is already recorded as a fault, and
            // the connector keeps its default.
            if (ReadFields(words, 2, line, {"length"}, {}, fields)) Read(fields, "length", line, connector.length);
        }
        // Kept even when read badly, so the next stage does not count as lacking one.
        recipe_.connectors.push_back(connector);
    }

    void ReadSlot(const std::vector<std::string_view>& words, int line) {
        const std::string_view kind = words[0];
        // A slot is taken only while its stage is open. Once a connector has followed the stage,
        // the two lists are equally long and the slot would belong to neither side.
        if (recipe_.stages.empty() || recipe_.connectors.size() >= recipe_.stages.size()) {
            Fault(line, "{} belongs to a stage: put it after its stage line", kind);
            return;
        }
        Slot slot;
        slot.kind = kind;
        slot.line = line;
        // The size is tested before each index, so a short line gives no number instead of reading
        // past the words.
        const auto x = words.size() > 2 ? Number(words[2]) : std::nullopt;
        const auto z = words.size() > 3 ? Number(words[3]) : std::nullopt;
        if (words.size() < 4 || words[1] != "at" || !x || !z) {
            Fault(line, "{} needs its place: {} at X Z", kind, kind);
            return;
        }
        slot.x = *x;
        slot.z = *z;
        // Copied into strings, because the words are views into the recipe text and the plan may
        // outlive it. From "wall at 0 40 add 10" the slot keeps "add" and "10".
        for (size_t i = 4; i < words.size(); ++i) slot.words.emplace_back(words[i]);
        recipe_.stages.back().slots.push_back(std::move(slot));
    }

    void CheckWhole() {
        // Something absent has no line of its own, so these two faults are charged to the last
        // line of the text.
        if (!tuningLine_) Fault(lastLine_, "the recipe has no tuning line");
        if (recipe_.stages.empty()) Fault(lastLine_, "the recipe has no stage");
        // A finished recipe has one connector fewer than it has stages, say two for three stages.
        // Equal sizes mean that it ends on a connector, so connectors.back() exists here.
        if (!recipe_.stages.empty() && recipe_.connectors.size() >= recipe_.stages.size())
            Fault(recipe_.connectors.back().line, "the last connector leads to no stage");
    }

    void CheckLayout() {
        const auto& stages = recipe_.stages;
        CheckStart(stages.front());
        for (size_t i = 0; i + 1 < stages.size(); ++i) CheckConnector(i);
        // Slots are checked after all lines are read, because the rule about the finish needs to
        // know which stage is last.
        for (size_t i = 0; i < stages.size(); ++i)
            for (const Slot& slot : stages[i].slots) CheckSlot(slot, i);
    }

    void CheckStart(const StagePlan& first) {
        const double reach = kStartLineReach + kPointMargin;
        // Stages lie centred on x = 0, so half the width has to cover the reach, hence twice the
        // reach for the whole. Along z the stage must run past the start line by the margin both
        // ways.
        if (first.from > -kPointMargin || first.to < kPointMargin || first.width < 2 * reach)
            Fault(first.line,
                  "the racers line up at z = 0 across x = -{} … {}: the first stage must reach from z {} or less to {} "
                  "or more and be at least {} wide",
                  Measure(kStartLineReach), Measure(kStartLineReach), Measure(-kPointMargin), Measure(kPointMargin),
                  Measure(2 * reach));
    }

    void CheckConnector(size_t i) {
        const StagePlan& near = recipe_.stages[i];
        const StagePlan& far = recipe_.stages[i + 1];
        const ConnectorPlan& connector = recipe_.connectors[i];
        // Stages that merely touch pass this test. After an overlap the gap would be negative and
        // the tests below would only pile up messages about the same mistake, so the check ends
        // there.
        if (far.from < near.to) {
            Fault(far.line, "stage {} (z {} to {}) overlaps stage {} (z {} to {}); stages go in race order along z",
                  i + 2, Measure(far.from), Measure(far.to), i + 1, Measure(near.from), Measure(near.to));
            return;
        }
        const double gap = far.from - near.to;
        // The clearance is taken off at both ends: with one stage ending at z 40 and the next
        // starting at 60, the room is 20 less twice kConnectorClearance.
        const double room = gap - 2 * kConnectorClearance;
        if (connector.length > room)
            Fault(connector.line,
                  "connector {} of length {} is longer than its gap: stage {} ends at z {} and stage {} starts at z "
                  "{}, which leaves room for {} at most",
                  KindName(connector.kind), Measure(connector.length), i + 1, Measure(near.to), i + 2,
                  Measure(far.from), Measure(room));
        const double shortest = connector.kind == ConnectorKind::Trolley ? kMinTrolleyLength : kMinHazardLength;
        if (connector.length < shortest)
            Fault(connector.line, "connector {} of length {} is too short; it is at least {} long",
                  KindName(connector.kind), Measure(connector.length), Measure(shortest));
        // The lanes have to fit the edges of both stages, so the narrower one decides. Only
        // whether PlaceLanes finds a fit matters here, and its result is not kept.
        const double width = std::min(near.width, far.width);
        if (!PlaceLanes(recipe_.centre, width))
            Fault(connector.line,
                  "the four lanes of connector {} (the player's on x = {}, each {} wide, {} apart) do not fit "
                  "between stages {} and {}, the narrower of which is {} wide",
                  KindName(connector.kind), Measure(recipe_.centre), Measure(kLaneWidth), Measure(kLanePitch), i + 1,
                  i + 2, Measure(width));
    }

    // The tests do not exclude one another, so one slot can gather several faults. The stage index
    // counts from 0 and the messages from 1.
    void CheckSlot(const Slot& slot, size_t stage) {
        const StagePlan& s = recipe_.stages[stage];
        // A place exactly on an edge still counts as on the stage.
        if (std::abs(slot.x) > s.width / 2 || slot.z < s.from || slot.z > s.to)
            Fault(slot.line, "{} at x {}, z {} is off stage {} (x -{} … {}, z {} … {})", slot.kind, Measure(slot.x),
                  Measure(slot.z), stage + 1, Measure(s.width / 2), Measure(s.width / 2), Measure(s.from),
                  Measure(s.to));
        // Each helper answers with no faults for kinds that are not its own, so every slot can be
        // handed to both. Their texts may quote words from the recipe, so they are passed as
        // arguments and not as the format.
        for (const std::string& fault : WallSlotFaults(slot, s.width)) Fault(slot.line, "{}", fault);
        for (const std::string& fault : PadSlotFaults(slot, s.width)) Fault(slot.line, "{}", fault);
        if (slot.kind == "finish" && stage + 1 != recipe_.stages.size())
            Fault(slot.line, "the finish belongs to the last stage, not stage {}", stage + 1);
        if (slot.kind == "finish" && finishLine_)
            Fault(slot.line, "a second finish; the first is on line {}", finishLine_);
        // Must come after the test above, or the first finish would be reported as a second one.
        if (slot.kind == "finish") finishLine_ = slot.line;
        if (slot.kind == "gold")
            if (const auto fault = GoldRowFault(slot, s)) Fault(slot.line, "{}", *fault);
        if (slot.kind == "finish" && slot.z + kFinishReach > s.to)
            Fault(slot.line, "the finish at z {} needs the stage to run on to z {} for its patches; it ends at z {}",
                  Measure(slot.z), Measure(slot.z + kFinishReach), Measure(s.to));
        // The slot's z is the middle of the finish, so half its depth counts as taken from the
        // stretch before it. What is left from the stage's near edge must be as long as a whole
        // stage has to be.
        if (slot.kind == "finish" && slot.z - kFinishDepth / 2 < s.from + kMinStageLength)
            Fault(slot.line, "the finish at z {} leaves its stage no room to wander before it: it is at z {} or more",
                  Measure(slot.z), Measure(s.from + kMinStageLength + kFinishDepth / 2));
    }

    std::string name_;
    Recipe recipe_;
    std::vector<std::string> errors_;
    // For this and finishLine_, 0 means none seen yet, which works because lines count from 1.
    int tuningLine_ = 0;
    int finishLine_ = 0;
    int lastLine_ = 1;
};

}  // namespace

// The text is needed only during the call, as the plan holds its own strings.
ParsedRecipe ParseRecipe(std::string_view text, std::string_view name) { return Parser(name).Run(text); }

}  // namespace snowroll::levelkit
