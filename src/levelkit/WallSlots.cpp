/*
 * Checks wall and obstacle slots and builds their scene objects as Json. ReadWall turns a wall's
 * words into panes and a width for both jobs: WallSlotFaults gives it a list to collect messages
 * in, while BuildWall gives it none and takes the panes as already checked. PaneObject puts a gate
 * together from the small builders and links its parts, and a neighbouring pane, by path. Those
 * paths are plain text, so they have to be kept in step with the node names.
 */
#include "levelkit/WallSlots.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>

namespace snowroll::levelkit {
namespace {

constexpr double kPaneWidth = 6;
constexpr double kPaneHeight = 3.2;
constexpr double kGrinderReach = 3.3;  // half its span across the track
// Used twice: BuildHammer sets the post this far to the left of the slot, and WallSlotFaults
// counts it towards the space the hammer needs.
constexpr double kHammerReach = 2.3;   // from the post to where the head strikes
constexpr int kShardColumns = 4;
constexpr int kShardRows = 3;

struct Pane {
    std::string mode;  // add, sub, mul, div
    double amount = 0;
};

struct WallWords {
    std::vector<Pane> panes;
    // The width of one pane, not of the pair; two panes at the default cover 12.
    double width = kPaneWidth;
};

std::optional<double> Number(const std::string& text) {
    double value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool IsMode(const std::string& word) { return word == "add" || word == "sub" || word == "mul" || word == "div"; }

// Reads the words after "at X Z"; faults go to `faults` when given.
WallWords ReadWall(const Slot& slot, std::vector<std::string>* faults) {
    WallWords wall;
    bool wordFault = false;
    // The flag is kept apart from the list because the builder passes no list, and the pane count
    // below still needs to know whether a word has failed.
    auto fault = [&](std::string text) {
        wordFault = true;
        if (faults) faults->push_back(std::move(text));
    };
    const auto& w = slot.words;
    // Words are read in pairs, so width may stand before, between or after the panes. The order of
    // the panes matters: of a pair, the first becomes the left one.
    for (size_t i = 0; i < w.size(); i += 2) {
        // A missing or unreadable number reads as -1, below every bound.
        const double value = (i + 1 < w.size() ? Number(w[i + 1]) : std::nullopt).value_or(-1);
        if (w[i] == "width") {
            if (value < 1)
                fault("wall width needs a number of 1 or more");
            else
                wall.width = value;
        } else if (IsMode(w[i])) {
            if (value < 0)
                fault(fmt::format("wall {} needs an amount of 0 or more", w[i]));
            else
                wall.panes.push_back({w[i], value});
        } else {
            fault(
                fmt::format("unknown wall word \"{}\"; a pane is add, sub, mul or div with its amount, then "
                            "width W if wanted",
                            w[i]));
        }
    }
    // Counted only when every word was good; otherwise a misspelt mode would be reported a second
    // time as a missing pane.
    if (!wordFault && (wall.panes.empty() || wall.panes.size() > 2))
        fault("a wall is one pane or a pair: wall at X Z add 10 [sub 5] [width W]");
    return wall;
}

// ---- small builders

Json Vec(double x, double y, double z) { return Json::array({x, y, z}); }
Json Colour(double r, double g, double b, double a = 1) { return Json::array({r, g, b, a}); }
Json Ref(const std::string& path) { return Json{{"ref", path}}; }
Json Material(const char* name, Json color, Json emission = Colour(0, 0, 0)) {
    return Json{{"name", name}, {"color", std::move(color)}, {"emissionColor", std::move(emission)}};
}
Json Node(const std::string& name, Json position) {
    Json o{{"name", name}};
    if (position != Vec(0, 0, 0)) o["position"] = std::move(position);
    return o;
}
Json Component(const char* type, Json fields) { return Json{{"type", type}, {"fields", std::move(fields)}}; }
Json Mesh(Json size, Json material, Json center = Vec(0, 0, 0)) {
    Json fields{{"size", std::move(size)}, {"material", std::move(material)}};
    if (center != Vec(0, 0, 0)) fields["center"] = std::move(center);
    return Component("MeshRenderer", std::move(fields));
}
Json TriggerBox(Json size, Json center) {
    return Component("BoxCollider",
                     Json{{"isTrigger", true}, {"center", std::move(center)}, {"size", std::move(size)}});
}
// Makes the array on first use and appends after that, so entries keep the order of the calls. The
// item is moved in, and later changes to the caller's variable do not reach the tree.
void Add(Json& parent, const char* key, Json item) {
    if (!parent.contains(key)) parent[key] = Json::array();
    parent[key].push_back(std::move(item));
}
void AddChild(Json& parent, Json child) { Add(parent, "children", std::move(child)); }
void AddComponent(Json& object, Json component) { Add(object, "components", std::move(component)); }

Json RedGlass() { return Material("RedGlass", Colour(1, 0.3, 0.3, 0.5), Colour(0.75, 0.08, 0.08)); }
Json BlueGlass() { return Material("BlueGlass", Colour(0.35, 0.6, 1, 0.5), Colour(0.08, 0.3, 0.85)); }
Json Steel() { return Material("Steel", Colour(0.6, 0.62, 0.68)); }

// Whatever is not one of the three words falls through to Addition; ReadWall lets only the four
// modes into a pane, so that means add.
const char* ModeName(const std::string& mode) {
    if (mode == "sub") return "Subtraction";
    if (mode == "mul") return "Multiplication";
    if (mode == "div") return "Division";
    return "Addition";
}
// What the label shows before the game sets the sign (only add and sub set one).
const char* AuthoredSign(const std::string& mode) {
    if (mode == "mul") return "\u00d7";
    if (mode == "div") return "\u00f7";
    return mode == "sub" ? "-" : "+";
}
// The change the game applies: the authored amount ÷ 10 × 4, as it computes it.
std::string AppliedAmount(double authored) {
    // An authored 7 gives 7 / 10 * 4 = 2.8 and 10 gives 4. Rounding to hundredths keeps the small
    // errors of float arithmetic out of the label.
    const float applied = static_cast<float>(authored) / 10.0f * 4.0f;
    return fmt::format("{:g}", std::round(applied * 100.0f) / 100.0f);
}

Json PaneObject(const std::string& name, const Pane& pane, double x, double width, const std::string& path,
                const std::string& sidePath) {
    // The pane's origin is on the ground at its middle, which is why boxes and meshes are raised
    // by half their height. The path has to be this object's own place in the scene, ending in its
    // name, since the references below are built on it.
    const double h = kPaneHeight;
    Json o = Node(name, Vec(x, 0, 0));
    AddComponent(o, TriggerBox(Vec(width, h, 0.6), Vec(0, h / 2, 0)));
    // Sign, BrokenGlass and SolidGlass must match the names of the nodes added further down, so
    // rename them together. SideWall points to the other pane of a pair and is null for a pane
    // that stands alone.
    AddComponent(o, Component("WallsController", Json{{"Type", ModeName(pane.mode)},
                                                      {"Factor", pane.amount},
                                                      {"RedMat", RedGlass()},
                                                      {"BlueMat", BlueGlass()},
                                                      {"Text", Ref(path + "/Sign")},
                                                      {"BrokenGlass", Ref(path + "/BrokenGlass")},
                                                      {"SolidGlass", Ref(path + "/SolidGlass")},
                                                      {"SideWall", sidePath.empty() ? Json(nullptr) : Ref(sidePath)}}));

    Json solid = Node("SolidGlass", Vec(0, 0, 0));
    AddComponent(solid, Mesh(Vec(width, h, 0.12), BlueGlass(), Vec(0, h / 2, 0)));
    AddChild(o, std::move(solid));

    Json broken = Node("BrokenGlass", Vec(0, 0, 0));
    // The shards start inactive and the solid glass active, so a new pane shows as whole.
    broken["active"] = false;
    AddComponent(broken, Component("GlassShards", Json{{"speed", 8}, {"fadeTime", 1.2}, {"gravity", 9}}));
    // The pane is cut into a grid of equal cells, one shard in each. At the default size a cell is
    // 6 / 4 = 1.5 wide and 3.2 / 3, about 1.07, high.
    const double cellX = width / kShardColumns, cellY = h / kShardRows;
    for (int row = 0; row < kShardRows; ++row)
        for (int column = 0; column < kShardColumns; ++column) {
            // The middle of the cell, counted from the left edge and the ground: column 0 of a
            // pane 6 wide lies at -3 + 0.5 * 1.5 = -2.25.
            const double sx = -width / 2 + (column + 0.5) * cellX, sy = (row + 0.5) * cellY;
            Json shard = Node(fmt::format("Shard{}", row * kShardColumns + column), Vec(sx, sy, 0));
            // The tilt goes by the shard's number, odd or even. With four columns that comes to
            // the same tilt all the way down a column, while neighbours in a row lean opposite
            // ways.
            shard["rotation"] = Vec(0, 0, (row * kShardColumns + column) % 2 ? 12 : -9);
            // Smaller than its cell, 1.2 of 1.5 wide, which leaves gaps between shards. No centre
            // is given, so the shard turns about its own middle.
            AddComponent(shard, Mesh(Vec(cellX * 0.8, cellY * 0.75, 0.08), BlueGlass()));
            AddChild(broken, std::move(shard));
        }
    AddChild(o, std::move(broken));

    // Posts either side and a bar over the top, so the pane reads as a gate.
    for (const auto& [post, px] : {std::pair{"LeftPost", -width / 2}, std::pair{"RightPost", width / 2}}) {
        Json frame = Node(post, Vec(px, 0, 0));
        // The posts are 3.2 + 0.2 = 3.4 tall and raised by half of that to stand on the ground.
        AddComponent(frame, Mesh(Vec(0.25, h + 0.2, 0.25), Steel(), Vec(0, (h + 0.2) / 2, 0)));
        AddChild(o, std::move(frame));
    }
    // Centred at 3.3 and 0.2 thick, the bar fills the height from the top of the glass to the top
    // of the posts. The extra 0.25 of width carries it to their outer faces.
    Json bar = Node("TopBar", Vec(0, h + 0.1, 0));
    AddComponent(bar, Mesh(Vec(width + 0.25, 0.2, 0.25), Steel()));
    AddChild(o, std::move(bar));

    // The sign and the amount, big enough to read from the approach.
    const bool red = pane.mode == "sub" || pane.mode == "div";
    const Json outline = red ? Colour(0.45, 0.05, 0.05) : Colour(0.05, 0.15, 0.5);
    // The race runs towards larger z, so -0.2 puts the sign on the side the racers come from,
    // clear of the glass, whose face is at -0.06, and of the posts at -0.125.
    Json sign = Node("Sign", Vec(-0.55, h * 0.55, -0.2));
    sign["scale"] = Vec(3, 3, 3);
    AddComponent(sign, Component("TextMesh", Json{{"text", AuthoredSign(pane.mode)},
                                                  {"color", Colour(1, 1, 1)},
                                                  {"outlineColor", outline}}));
    // Hangs under Sign and so shares its scale of 3: the offset of 0.4 becomes 1.2, which puts the
    // amount at -0.55 + 1.2 = 0.65 from the pane's middle.
    Json amount = Node("Amount", Vec(0.4, 0, 0));
    AddComponent(amount, Component("TextMesh", Json{{"text", AppliedAmount(pane.amount)},
                                                    {"color", Colour(1, 1, 1)},
                                                    {"outlineColor", outline}}));
    AddChild(sign, std::move(amount));
    AddChild(o, std::move(sign));
    return o;
}

// The slot must have passed WallSlotFaults. Any number of panes other than one is taken as a pair,
// and both entries are read without a further test.
void BuildWall(Json& object, const Slot& slot, const std::string& path) {
    const WallWords wall = ReadWall(slot, nullptr);
    if (wall.panes.size() == 1) {
        AddChild(object, PaneObject("Pane", wall.panes[0], 0, wall.width, path + "/Pane", ""));
        return;
    }
    // Each pane is given the other's path as its side wall. Their middles lie half a width to
    // either side, so they meet at the slot's x: at width 6 they stand at -3 and 3.
    const std::string left = path + "/LeftPane", right = path + "/RightPane";
    AddChild(object, PaneObject("LeftPane", wall.panes[0], -wall.width / 2, wall.width, left, right));
    AddChild(object, PaneObject("RightPane", wall.panes[1], wall.width / 2, wall.width, right, left));
}

void BuildGrinder(Json& object) {
    Json grinder{{"template", "props/Grinder"}, {"name", "Grinder"}};
    // The trigger is 6.6 wide, the same reach WallSlotFaults holds against the stage, and its
    // centre at 1.5 makes it stand on the ground.
    AddComponent(grinder, TriggerBox(Vec(2 * kGrinderReach, 3, 3.6), Vec(0, 1.5, 0)));
    AddComponent(grinder, Component("ObstacleController", Json{{"obstacleType", "Grinder"}}));
    AddChild(object, std::move(grinder));
}

void BuildHammer(Json& object) {
    // The post stands to the left; the volume is where the head comes down.
    Json hammer{{"template", "props/Hammer"}, {"name", "Hammer"}, {"position", Vec(-kHammerReach, 0, 0)}};
    AddChild(object, std::move(hammer));
    // Added beside the hammer and not under it, so the zone stays centred on the slot's own place
    // while the post is shifted to the left.
    Json strike = Node("StrikeZone", Vec(0, 0, 0));
    AddComponent(strike, TriggerBox(Vec(2.6, 3, 2.6), Vec(0, 1.5, 0)));
    AddComponent(strike, Component("ObstacleController", Json{{"obstacleType", "Hammer"}}));
    AddChild(object, std::move(strike));
}

}  // namespace

bool IsWallSlot(const Slot& slot) { return slot.kind == "wall" || slot.kind == "obstacle"; }

std::vector<std::string> WallSlotFaults(const Slot& slot, double stageWidth) {
    std::vector<std::string> faults;
    double half = 0;
    if (slot.kind == "wall") {
        const WallWords wall = ReadWall(slot, &faults);
        // Half of what the whole wall covers: 3 for one pane at the default width, 6 for a pair.
        half = wall.width * static_cast<double>(wall.panes.size()) / 2;
    } else if (slot.kind == "obstacle") {
        const bool known = slot.words.size() == 1 && (slot.words[0] == "grinder" || slot.words[0] == "hammer");
        if (!known) faults.push_back("an obstacle is a grinder or a hammer: obstacle at X Z grinder");
        // The hammer needs 2.3 + 0.3 = 2.6. An unknown word falls to the grinder's reach, which
        // goes unused because the fault above already skips the test below.
        half = known && slot.words[0] == "hammer" ? kHammerReach + 0.3 : kGrinderReach;
    } else {
        return faults;
    }
    // The same reach is counted on both sides of x. On a stage 14 wide a default pair fits up to x
    // 1, since 1 + 6 is exactly half the width and touching the edge is allowed.
    if (faults.empty() && std::abs(slot.x) + half > stageWidth / 2)
        faults.push_back(fmt::format("the {} reaches {} either side of x {} and leaves its stage, {} wide", slot.kind,
                                     half, slot.x, stageWidth));
    return faults;
}

// Other kinds leave the object untouched. The path must name the object itself; only walls use it,
// as obstacles hold no references to other objects.
void BuildWallSlot(Json& object, const Slot& slot, const std::string& path) {
    if (slot.kind == "wall") BuildWall(object, slot, path);
    if (slot.kind == "obstacle" && !slot.words.empty()) {
        if (slot.words[0] == "grinder") BuildGrinder(object);
        if (slot.words[0] == "hammer") BuildHammer(object);
    }
}

}  // namespace snowroll::levelkit
