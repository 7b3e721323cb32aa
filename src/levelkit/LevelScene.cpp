/*
 * Builds a level's scene as a JSON tree of named objects, each with optional components and
 * children, and hands it to JsonText. LevelScene places the lanes for each gap once and gives the
 * same lanes to RivalStages and Connector, so the rivals' entry points line up with the lanes they
 * lead to. Stage, Connector and their helpers build each part from the leaves up, with positions
 * relative to the parent. Components point at other objects by path strings spelled out in the
 * code, so renaming or moving an object means changing each path that runs through it.
 */
#include "levelkit/LevelScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>

#include "levelkit/DressingKit.h"
#include "levelkit/FinishSlots.h"
#include "levelkit/JsonText.h"
#include "levelkit/Layout.h"
#include "levelkit/PadSlots.h"
#include "levelkit/PickupSlots.h"
#include "levelkit/WallSlots.h"
#include "stages/RacerLanes.h"

namespace snowroll::levelkit {
namespace {

// For a height of 4 this is 1.5, so a wall spans y = -0.5 to 3.5.
constexpr double kWallY = kWallHeight / 2 - 0.5;  // walls stand from y = -0.5, the floors' underside
constexpr double kVolumeHeight = 3;               // trigger volumes reach over a racer's capsule
constexpr double kTreeSpacing = 12;

// ---- small builders

Json Vec(double x, double y, double z) { return Json::array({x, y, z}); }
Json Colour(double r, double g, double b) { return Json::array({r, g, b, 1.0}); }
Json Ref(const std::string& path) { return Json{{"ref", path}}; }

Json Material(const char* name, Json color, Json emission = Colour(0, 0, 0)) {
    return Json{{"name", name}, {"color", std::move(color)}, {"emissionColor", std::move(emission)}};
}

// A position at the origin is left out, which keeps the text short. The JSON type keeps keys in
// the order they are added, so the order of calls on an object also decides the order in its text.
Json Object(const std::string& name, Json position) {
    Json o{{"name", name}};
    if (position != Vec(0, 0, 0)) o["position"] = std::move(position);
    return o;
}

// Null fields leave the key out altogether.
Json Component(const char* type, Json fields = nullptr) {
    Json c{{"type", type}};
    if (!fields.is_null()) c["fields"] = std::move(fields);
    return c;
}

// Only what differs from a solid box on layer 0, centred on its object, is written besides the
// size.
Json Box(Json size, int layer = 0, bool trigger = false, Json center = nullptr) {
    Json fields;
    if (trigger) fields["isTrigger"] = true;
    if (!center.is_null()) fields["center"] = std::move(center);
    fields["size"] = std::move(size);
    if (layer != 0) fields["layer"] = layer;
    return Component("BoxCollider", std::move(fields));
}

Json Mesh(Json size, Json material, Json center = nullptr, bool enabled = true) {
    Json fields;
    if (!center.is_null()) fields["center"] = std::move(center);
    fields["size"] = std::move(size);
    fields["material"] = std::move(material);
    // The component starts without fields so that "enabled" comes before them in the text; a
    // renderer that is on has no such key.
    Json c = Component("MeshRenderer");
    if (!enabled) c["enabled"] = false;
    c["fields"] = std::move(fields);
    return c;
}

// The array appears with its first item, so an object without children or components has no empty
// list. The parent holds its own value: finish an item before adding it, since later changes to
// the moved-from variable do not reach the scene.
void Add(Json& parent, const char* key, Json item) {
    if (!parent.contains(key)) parent[key] = Json::array();
    parent[key].push_back(std::move(item));
}
void AddChild(Json& parent, Json child) { Add(parent, "children", std::move(child)); }
void AddComponent(Json& object, Json component) { Add(object, "components", std::move(component)); }

// ---- looks

Json Snow() { return Material("Snow", Colour(0.92, 0.95, 1)); }
Json Ice() { return Material("Ice", Colour(0.6, 0.8, 0.95)); }
Json Steel() { return Material("Steel", Colour(0.6, 0.62, 0.68)); }

// Marks the racer's gates and the bars behind its lift; the white at the end is reached only by a
// value outside the enum.
Json RacerColour(Racer racer) {
    switch (racer) {
        case Racer::Player:
            return Colour(0.92, 0.22, 0.3);
        case Racer::Blue:
            return Colour(0.2, 0.45, 0.95);
        case Racer::Green:
            return Colour(0.25, 0.78, 0.3);
        case Racer::Yellow:
            return Colour(0.98, 0.8, 0.15);
    }
    return Colour(1, 1, 1);
}

// The strip as it lies, and a patch once stepped on.
Json Surface(ConnectorKind kind) {
    // Trolley falls through to steel, but HazardStrip, the one caller, is never given a trolley.
    switch (kind) {
        case ConnectorKind::Lava:
            return Material("Lava", Colour(0.85, 0.22, 0.05), Colour(0.55, 0.12, 0));
        case ConnectorKind::Water:
            return Material("Water", Colour(0.12, 0.42, 0.85), Colour(0, 0.04, 0.12));
        case ConnectorKind::Stairs:
            return Material("Stone", Colour(0.5, 0.5, 0.55));
        case ConnectorKind::Trolley:
            break;
    }
    return Steel();
}
Json Lit(ConnectorKind kind) {
    switch (kind) {
        case ConnectorKind::Lava:
            return Material("LavaLit", Colour(1, 0.62, 0.12), Colour(0.9, 0.45, 0.05));
        case ConnectorKind::Water:
            return Material("WaterLit", Colour(0.5, 0.82, 1), Colour(0.12, 0.35, 0.6));
        case ConnectorKind::Stairs:
            return Material("StoneLit", Colour(0.88, 0.88, 0.92), Colour(0.25, 0.25, 0.3));
        case ConnectorKind::Trolley:
            break;
    }
    return Steel();
}

// The word serves as the object's name, as part of its path and as the middle of component type
// names: a rival's stairs give "AI_StairConnectorController". Changing it here changes all three.
const char* KindObjectName(ConnectorKind kind) {
    switch (kind) {
        case ConnectorKind::Water:
            return "Water";
        case ConnectorKind::Lava:
            return "Lava";
        case ConnectorKind::Stairs:
            return "Stair";
        case ConnectorKind::Trolley:
            return "Trolley";
    }
    return "?";
}

// ---- the parts of a level

double Frac(double v) { return v - std::floor(v); }

// Wander points spread along the stage and across it, more than a full
// ball's radius from every wall.
Json WanderPoints(const StagePlan& stage, size_t index) {
    // Points are evenly spaced along z, one in the middle of each equal share, while x jumps
    // about. On stage 0 from z = 0 to 30, 29 wide, with three points and no finish, the usable
    // area is 24 by 23 and the points land at (0, 7), (-8.8, 15) and (5.4, 23).
    Json points = Object("Points", Vec(0, 0, 0));
    // Nobody wanders past the finish, where the thrown ball rolls.
    double end = stage.to;
    for (const Slot& slot : stage.slots)
        if (slot.kind == "finish") end = slot.z - kFinishDepth / 2;
    const double usableLength = end - stage.from - 2 * kPointMargin;
    const double usableWidth = stage.width - 2 * kPointMargin;
    for (int k = 0; k < stage.points; ++k) {
        const double along = (k + 0.5) / stage.points;
        // Only the fraction is kept, so the result stays in [0, 1) however large k grows. The
        // stage index shifts the sequence by three places, so neighbouring stages do not start
        // with the same x.
        const double across = Frac(0.5 + (k + 3.0 * static_cast<double>(index)) * 0.6180339887);
        // Rounding to tenths keeps the coordinates short in the text.
        const double z = std::round((stage.from + kPointMargin + along * usableLength) * 10) / 10;
        const double x = std::round((-stage.width / 2 + kPointMargin + across * usableWidth) * 10) / 10;
        AddChild(points, Object(fmt::format("Stage{}Point{}", index, k), Vec(x, 0, z)));
    }
    return points;
}

// x and z give the wall's middle. Collider and mesh share one size, so what is seen is what stops
// a racer.
Json Wall(const std::string& name, double x, double z, double sizeX, double sizeZ) {
    Json wall = Object(name, Vec(x, kWallY, z));
    AddComponent(wall, Box(Vec(sizeX, kWallHeight, sizeZ), lanes::kWallLayer));
    AddComponent(wall, Mesh(Vec(sizeX, kWallHeight, sizeZ), Ice()));
    return wall;
}

Json Floor(const std::string& name, double x, double z, double sizeX, double sizeZ) {
    // One unit thick around y = -0.5, which puts the top at y = 0, where the lanes and slots
    // stand.
    Json floor = Object(name, Vec(x, -0.5, z));
    AddComponent(floor, Box(Vec(sizeX, 1, sizeZ)));
    AddComponent(floor, Mesh(Vec(sizeX, 1, sizeZ), Snow()));
    return floor;
}

Json Stage(const Recipe& recipe, size_t i) {
    const StagePlan& s = recipe.stages[i];
    // The side walls stand outside the floor: for a width of 29 their middle is at 15 and their
    // inner face at 14.5, so the full width stays free.
    const double mid = (s.from + s.to) / 2, length = s.to - s.from, side = s.width / 2 + kWallThickness / 2;
    Json stage = Object(fmt::format("Stage{}", i), Vec(0, 0, 0));
    AddChild(stage, Floor("Floor", 0, mid, s.width, length));
    AddChild(stage, Wall("LeftWall", -side, mid, kWallThickness, length));
    AddChild(stage, Wall("RightWall", side, mid, kWallThickness, length));
    // Both side walls' thickness is added so that an end wall also closes the corners.
    const double across = s.width + 2 * kWallThickness;
    // Only the outer ends of the track get a wall here; ends facing a gap are closed by Connector.
    // A level with a single stage gets both.
    if (i == 0) AddChild(stage, Wall("BackWall", 0, s.from - kWallThickness / 2, across, kWallThickness));
    if (i + 1 == recipe.stages.size())
        AddChild(stage, Wall("EndWall", 0, s.to + kWallThickness / 2, across, kWallThickness));
    if (!s.slots.empty()) {
        Json slots = Object("Slots", Vec(0, 0, 0));
        // Numbers run separately for each kind within a stage, so the first finish is
        // "FinishSlot0" whatever slots precede it.
        std::map<std::string, int> counts;
        for (const Slot& slot : s.slots) {
            std::string kind = slot.kind;
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values.
            kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
            const std::string name = fmt::format("{}Slot{}", kind, counts[slot.kind]++);
            Json object = Object(name, Vec(slot.x, 0, slot.z));
            // The path repeats the names given to the parents here and in LevelScene, and has to
            // change with them.
            if (IsWallSlot(slot)) BuildWallSlot(object, slot, fmt::format("Stages/Stage{}/Slots/{}", i, name));
            if (IsPadSlot(slot)) BuildPadSlot(object, slot);
            AddChild(slots, std::move(object));
        }
        AddChild(stage, std::move(slots));
    }
    AddFinishSlots(stage, recipe, i);
    return stage;
}

// One racer's lane across a gap, in the lane's own space: x = 0 on its
// centre line, z = 0 at the near stage's edge.
struct LaneSpace {
    Racer racer;
    std::string path;  // of the lane object
    // From the near stage's edge to the far stage's, so the connector's length and the clearances
    // must fit inside it.
    double gap;
};

// The collider has no mesh of its own; only the line on the floor shows. The layer is picked by
// the racer's number in the enum, so the order of Racer matters here.
Json Gate(const char* name, const LaneSpace& lane, double z) {
    Json gate = Object(name, Vec(0, kWallY, z));
    AddComponent(gate,
                 Box(Vec(kLaneWidth, kWallHeight, kGateThickness), lanes::GateLayer(static_cast<int>(lane.racer))));
    // A line on the floor in the owner's colour marks whose lane it is.
    AddComponent(gate, Mesh(Vec(kLaneWidth, 0.04, 0.4), Material("LaneMark", RacerColour(lane.racer)),
                            Vec(0, 0.02 - kWallY, 0)));
    return gate;
}

// Builds a racer's own water, lava or stair strip: a controller on top, then the covering volume,
// the visible surface and the row of patches. Player and rival strips have the same shape and
// differ in component names and a few fields.
Json HazardStrip(const LaneSpace& lane, const ConnectorPlan& c, double mitigation) {
    const bool rival = lane.racer != Racer::Player;
    const std::string kind = KindObjectName(c.kind);
    const std::string prefix = rival ? "AI_" : "";
    const std::string path = lane.path + "/" + kind;
    const double length = c.length;
    // The length is shared out evenly, so patches are only roughly kTileLength long: a strip of 7
    // gives 3.5, rounded to 4 patches of 1.75 each. Two is the floor because the second patch has
    // to exist.
    const int patches = std::max(2, static_cast<int>(std::lround(length / kTileLength)));
    const double tile = length / patches;

    // The strip's origin is its near end, so z inside it runs from 0 to length.
    Json strip = Object(kind, Vec(0, 0, kConnectorClearance));
    Json controller;
    if (rival) controller["Type"] = RacerName(lane.racer);
    controller["MitigationFactor"] = mitigation;
    // Names the row built at the end of this function; the two names must agree.
    controller["SnowPatch"] = Ref(path + "/SnowPatch");
    if (rival)
        controller["noStageAhead"] = false;
    else
        controller["ShowAdOnThisStage"] = false;
    AddComponent(strip, Component((prefix + kind + "ConnectorController").c_str(), std::move(controller)));

    // The volume over the whole strip, entered at its minimum corner and left
    // towards its maximum; on the walls' layer, so once it turns solid it stops
    // balls as well as racers.
    Json first = Object("FirstPatch", Vec(0, 0, length / 2));
    Json firstFields;
    if (rival) firstFields["Type"] = RacerName(lane.racer);
    firstFields["mainConnector"] = Ref(path);
    AddComponent(first, Component((prefix + kind + "FirstPatchTrigger").c_str(), std::move(firstFields)));
    AddComponent(first,
                 Box(Vec(kLaneWidth, kVolumeHeight, length), lanes::kWallLayer, true, Vec(0, kVolumeHeight / 2, 0)));
    // Shown when the strip closes behind a racer that crossed it.
    AddComponent(first, Mesh(Vec(kLaneWidth, kVolumeHeight, length), Material("ClosedStrip", Colour(0.7, 0.85, 0.95)),
                             Vec(0, kVolumeHeight / 2, 0), false));
    AddChild(strip, std::move(first));

    Json surface = Object("Surface", Vec(0, 0, length / 2));
    AddComponent(surface, Mesh(Vec(kLaneWidth, 0.02, length), Surface(c.kind), Vec(0, 0.01, 0)));
    if (c.kind == ConnectorKind::Stairs)
        for (int k = 1; k < patches; ++k) {
            // Edges lie on the seams between patches, measured from the surface's middle: a length
            // of 8 has four patches and edges at -2, 0 and 2.
            Json edge = Object(fmt::format("Step{}", k), Vec(0, 0, k * tile - length / 2));
            AddComponent(
                edge, Mesh(Vec(kLaneWidth, 0.1, 0.25), Material("StepEdge", Colour(0.35, 0.35, 0.4)), Vec(0, 0.05, 0)));
            AddChild(surface, std::move(edge));
        }
    AddChild(strip, std::move(surface));

    // The patches in walking order; the second one's x is the lane's line.
    Json row = Object("SnowPatch", Vec(0, 0, 0));
    for (int k = 0; k < patches; ++k) {
        Json patch = Object(fmt::format("Patch{}", k), Vec(0, 0, (k + 0.5) * tile));
        AddComponent(patch, Component((prefix + kind + "PatchTrigger").c_str(), Json{{"mainConnector", Ref(path)}}));
        AddComponent(patch, Box(Vec(kLaneWidth, 1, tile), 0, true, Vec(0, 0.5, 0)));
        // Starts disabled. It spans y = 0.02 to 0.05, just above the surface's top at 0.02, so the
        // two do not flicker when both show, and it is a little smaller than its trigger so the
        // strip shows around it.
        AddComponent(patch, Mesh(Vec(kLaneWidth - 0.4, 0.03, tile - 0.2), Lit(c.kind), Vec(0, 0.035, 0), false));
        AddChild(row, std::move(patch));
    }
    AddChild(strip, std::move(row));
    return strip;
}

// Builds a racer's trolley ride, with z measured from the near stage's edge as in the lane. The
// four references in its fields name objects added further down.
Json Lift(const LaneSpace& lane, const ConnectorPlan& c) {
    const bool rival = lane.racer != Racer::Player;
    const std::string path = lane.path + "/Lift";
    const double home = kConnectorClearance + kLiftBoarding / 2;
    // Stops the trolley with its front at the connector's end. For a length of 12, home is 1.5 and
    // travel 9.5, so its middle stops at 11 and its front, 1.5 further, at 12.5, where the rails
    // end too.
    const double travel = c.length - kLiftBoarding / 2 - 1.5;
    // Both the deck's thickness and the track's height, so the deck's top is at y = 0 in the
    // track's space and its underside rests on the lane's floor.
    constexpr double kDeck = 0.3;

    Json lift = Object("Lift", Vec(0, 0, 0));
    Json fields{{"Trolley", Ref(path + "/Track/Trolley")},
                {"TrolleyTarget", Ref(path + "/Track/TrolleyTarget")},
                {"PlayerTarget", Ref(path + "/PlayerTarget")},
                {"Gate", Ref(path + "/Gate")}};
    if (!rival) fields["ShowAdOnThisStage"] = false;
    AddComponent(lift,
                 Component(rival ? "AI_TrolleyConnectorController" : "TrolleyConnectorController", std::move(fields)));
    // The boarding volume is centred on the waiting trolley and covers z = 0.5 to 2.5.
    AddComponent(lift, Box(Vec(kLaneWidth, kVolumeHeight, kLiftBoarding), 0, true, Vec(0, kVolumeHeight / 2, home)));

    // The trolley rides from home to its target in the track's space.
    Json track = Object("Track", Vec(0, kDeck, home));
    Json trolley = Object("Trolley", Vec(0, 0, 0));
    AddComponent(trolley, Mesh(Vec(4, kDeck, 3), Material("Trolley", Colour(0.2, 0.45, 0.85)), Vec(0, -kDeck / 2, 0)));
    for (const double x : {-1.95, 1.95}) {
        Json bar = Object(x < 0 ? "LeftBar" : "RightBar", Vec(x, 0, 0));
        AddComponent(bar, Mesh(Vec(0.1, 0.8, 3), Steel(), Vec(0, 0.4, 0)));
        AddChild(trolley, std::move(bar));
    }
    AddChild(track, std::move(trolley));
    // A sibling of the trolley, not its child, so that it stays put while the trolley moves.
    AddChild(track, Object("TrolleyTarget", Vec(0, 0, travel)));
    AddChild(lift, std::move(track));

    Json rails = Object("Rails", Vec(0, 0, kConnectorClearance + c.length / 2));
    for (const double x : {-1.2, 1.2}) {
        Json rail = Object(x < 0 ? "LeftRail" : "RightRail", Vec(x, 0, 0));
        AddComponent(rail, Mesh(Vec(0.15, 0.1, c.length), Steel(), Vec(0, 0.05, 0)));
        AddChild(rails, std::move(rail));
    }
    AddChild(lift, std::move(rails));

    // The racer steps off far enough on the next stage that its ball, held
    // overhead behind it, clears the gates.
    AddChild(lift, Object("PlayerTarget", Vec(0, 0.1, lane.gap + 3.5)));
    // Closes the lane behind the racer: the player's shows once it is off the
    // trolley, a rival's stands from the start (its ride does not use it).
    Json gate = Object("Gate", Vec(0, kWallY, lane.gap - 0.6));
    // Left out for a rival, whose gate is active from the start.
    if (!rival) gate["active"] = false;
    AddComponent(gate, Box(Vec(kLaneWidth, kWallHeight, kGateThickness), lanes::kWallLayer));
    AddComponent(gate,
                 Mesh(Vec(kLaneWidth, kWallHeight, kGateThickness), Material("GateBars", RacerColour(lane.racer))));
    AddChild(lift, std::move(gate));
    return lift;
}

// Where a rival aims to get into its lane: inside the connector's entry volume.
double EntryDepth(const ConnectorPlan& c) {
    if (c.kind == ConnectorKind::Trolley) return kConnectorClearance + kLiftBoarding / 2;
    // The middle of a short strip, at most 2.5 into a longer one: a length of 4 gives 2.5 from the
    // stage's edge, a length of 10 gives 3.
    return kConnectorClearance + std::min(2.5, c.length / 2);
}

// Fills the gap between stage i and stage i + 1, so i must be an index into connectors. The object
// sits at the near stage's edge, and z inside it runs from 0 to gap.
Json Connector(const Recipe& recipe, size_t i, const Lanes& lanes) {
    const StagePlan& near = recipe.stages[i];
    const StagePlan& far = recipe.stages[i + 1];
    const ConnectorPlan& c = recipe.connectors[i];
    const double gap = far.from - near.to;
    const std::string name = fmt::format("Connector{}", i);
    Json connector = Object(name, Vec(0, 0, near.to));

    // Everything across the gap but the lanes is wall.
    Json walls = Object("Walls", Vec(0, 0, 0));
    // The wider stage counts here, so the walls also close off the part of it that reaches past
    // the narrower one.
    const double half = std::max(near.width, far.width) / 2;
    // A sorted copy, because lanes itself must stay in racer order for the loop below.
    std::vector<double> sorted(lanes.begin(), lanes.end());
    std::sort(sorted.begin(), sorted.end());
    double from = -half;
    int count = 0;
    // Walls the stretch from the last lane's edge up to the given x, and nothing when the two
    // meet. For lanes at -6, 0, 6 and 12 and a half width of 14.5, the walls run from -14.5 to
    // -8.5, -3.5 to -2.5, 2.5 to 3.5 and 8.5 to 9.5; the last lane ends at 14.5, so no fifth is
    // made.
    auto fill = [&](double to) {
        if (to - from > 1e-9)
            AddChild(walls, Wall(fmt::format("Wall{}", count++), (from + to) / 2, gap / 2, to - from, gap));
    };
    for (const double x : sorted) {
        fill(x - kLaneWidth / 2);
        from = x + kLaneWidth / 2;
    }
    fill(half);
    AddChild(connector, std::move(walls));

    for (size_t r = 0; r < kRacers.size(); ++r) {
        // The path must match the names of the Connectors root, this connector and the lane
        // object, since the lane's components build their references on it.
        const LaneSpace space{kRacers[r], fmt::format("Connectors/{}/{}Lane", name, RacerName(kRacers[r])), gap};
        Json lane = Object(fmt::format("{}Lane", RacerName(kRacers[r])), Vec(lanes[r], 0, 0));
        // The lane's floor reaches a little onto both stages, so no seam lies across the way in.
        AddChild(lane, Floor("Floor", 0, gap / 2, kLaneWidth, gap + 1));
        AddChild(lane, Gate("NearGate", space, kGateThickness / 2));
        AddChild(lane, Gate("FarGate", space, gap - kGateThickness / 2));
        if (c.kind == ConnectorKind::Trolley)
            AddChild(lane, Lift(space, c));
        else
            AddChild(lane, HazardStrip(space, c, recipe.tuning.mitigation));
        AddChild(connector, std::move(lane));
    }
    return connector;
}

// Each stage's wander points and, per rival colour, the point that leads it
// into its own lane of the next connector (on the last stage: the finish).
Json RivalStages(const Recipe& recipe, const std::vector<Lanes>& lanes) {
    // This root and its stages sit at the origin, so entry points are in level coordinates, unlike
    // the lanes, whose z starts at the connector.
    Json root = Object("RivalStages", Vec(0, 0, 0));
    for (size_t i = 0; i < recipe.stages.size(); ++i) {
        const StagePlan& s = recipe.stages[i];
        Json stage = Object(fmt::format("Stage{}", i), Vec(0, 0, 0));
        AddChild(stage, WanderPoints(s, i));
        Lanes at;
        double z = 0;
        if (i < recipe.connectors.size()) {
            at = lanes[i];
            z = s.to + EntryDepth(recipe.connectors[i]);
        } else {
            // Side by side before the finish, on the stage's floor.
            const auto finish =
                std::find_if(s.slots.begin(), s.slots.end(), [](const Slot& slot) { return slot.kind == "finish"; });
            const double spread = (s.width / 2 - kPointMargin) / 2;
            // Indexed as kRacers; the player's place is never read. A width of 29 gives a spread
            // of 5.75, so Blue aims for 5.75, Green for -5.75 and Yellow for the middle.
            at = {0, spread, -spread, 0};
            z = finish != s.slots.end() ? finish->z : s.to - 2 * kPointMargin;
        }
        // Starts at 1 because the player has no entry point.
        for (size_t r = 1; r < kRacers.size(); ++r)
            AddChild(stage, Object(fmt::format("{}Entry{}", RacerName(kRacers[r]), i), Vec(at[r], 0, z)));
        AddChild(root, std::move(stage));
    }
    return root;
}

// One record per stage, in stage order, each pointing at objects that RivalStages builds. The
// references are plain paths, so this can run first, but the names on both sides must stay the
// same.
Json EnvironmentData(const Recipe& recipe) {
    Json records = Json::array();
    for (size_t i = 0; i < recipe.stages.size(); ++i) {
        const std::string stage = fmt::format("RivalStages/Stage{}/", i);
        records.push_back(Json{{"BlueEntryPoint", Ref(stage + fmt::format("BlueEntry{}", i))},
                               {"GreenEntryPoint", Ref(stage + fmt::format("GreenEntry{}", i))},
                               {"YellowEntryPoint", Ref(stage + fmt::format("YellowEntry{}", i))},
                               {"Points", Ref(stage + "Points")}});
    }
    Json data = Object("AIEnvironmentData", Vec(0, 0, 0));
    AddComponent(data, Component("AIEnvironmentData", Json{{"MitigationFactor", recipe.tuning.mitigation},
                                                           {"EnemySpeed", recipe.tuning.speed},
                                                           {"FillSpeed", recipe.tuning.fill},
                                                           {"TotalNumberOfEnemies", recipe.tuning.rivals},
                                                           {"EnvironmentData", std::move(records)}}));
    return data;
}

Json Dressing(const Recipe& recipe) {
    Json dressing = Object("Dressing", Vec(0, 0, 0));
    double widest = 0;
    for (const StagePlan& s : recipe.stages) widest = std::max(widest, s.width);
    // Measured from the widest stage, so the trees stand clear of the side walls along the whole
    // track.
    const double x = widest / 2 + 4;
    int k = 0;
    // Trees alternate between left and right, so those on one side are 24 apart, and k / 2 numbers
    // each side from 0. A track of 20 or less gets none.
    for (double z = recipe.stages.front().from + 20; z < recipe.stages.back().to; z += kTreeSpacing, ++k) {
        const bool left = k % 2 == 0;
        const double scale = left ? 1.4 : 1.2;
        Json tree{{"template", "props/Tree"},
                  {"name", fmt::format("Tree{}{}", left ? "Left" : "Right", k / 2)},
                  {"position", Vec(left ? -x : x, 0, z)},
                  {"scale", Vec(scale, scale, scale)}};
        AddChild(dressing, std::move(tree));
    }
    return dressing;
}

Json LevelScene(const Recipe& recipe) {
    // Each connector joins two neighbouring stages, so there is exactly one stage more than
    // connectors; Connector relies on this when it reads stage i + 1.
    assert(!recipe.stages.empty() && recipe.connectors.size() + 1 == recipe.stages.size());
    std::vector<Lanes> lanes;
    for (size_t i = 0; i < recipe.connectors.size(); ++i) {
        // The narrower of the two stages sets the limit, so each lane opens onto floor at both
        // ends.
        const auto placed = PlaceLanes(recipe.centre, std::min(recipe.stages[i].width, recipe.stages[i + 1].width));
        // The recipe's check must already have refused stages too narrow for four lanes, because
        // the value is used without another test.
        assert(placed);
        lanes.push_back(*placed);
    }
    Json objects = Json::array();
    objects.push_back(EnvironmentData(recipe));
    Json laneLayers = Object("RacerLanes", Vec(0, 0, 0));
    AddComponent(laneLayers, Component("RacerLanes"));
    objects.push_back(std::move(laneLayers));
    objects.push_back(RivalStages(recipe, lanes));
    Json stages = Object("Stages", Vec(0, 0, 0));
    for (size_t i = 0; i < recipe.stages.size(); ++i) AddChild(stages, Stage(recipe, i));
    objects.push_back(std::move(stages));
    // A level with a single stage has no gap and gets no empty root.
    if (!recipe.connectors.empty()) {
        Json connectors = Object("Connectors", Vec(0, 0, 0));
        for (size_t i = 0; i < recipe.connectors.size(); ++i) AddChild(connectors, Connector(recipe, i, lanes[i]));
        objects.push_back(std::move(connectors));
    }
    // A null result means there is nothing to add, and it must not end up in the list as an entry.
    if (Json gold = GoldPickups(recipe); !gold.is_null()) objects.push_back(std::move(gold));
    objects.push_back(Dressing(recipe));
    AddLevelLook(objects, recipe);
    return Json{{"objects", std::move(objects)}};
}

}  // namespace

// BuildLevels compares this text byte for byte in Check mode, so a change to a name, a number or
// the order of keys above makes the scenes on disk count as outdated until they are built again.
std::string LevelSceneText(const Recipe& recipe) { return JsonText(LevelScene(recipe)); }

}  // namespace snowroll::levelkit
