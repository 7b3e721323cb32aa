/*
 * Turns the slots of a stage into scene JSON. Finish, blinker and door each have a builder that
 * makes an object, gives it a trigger volume and a controller, and hangs its parts below it as
 * children. The controllers refer to those parts by path, starting at "Stages/Stage<index>", so a
 * child's name and the path that mentions it must change together. Positions are relative to the
 * parent, and z grows in the direction of travel.
 */
#include "levelkit/FinishSlots.h"

#include <fmt/format.h>

#include <array>
#include <string>

#include "dressing/ColorCombiations.h"

namespace snowroll::levelkit {
namespace {

constexpr double kVolumeHeight = 3;
// Where the winner stands, past the finish volume, and where the patches start:
// far enough on that a rival stopped in the volume keeps even a full ball off them.
constexpr double kSpotAhead = 3;
// Eight patches of 2.5 make a row 20 long, from 9 to 29 past the finish, which stays within
// kFinishReach (30). A change to the start, the length or the count must keep to that.
constexpr double kPatchesAhead = 9;
constexpr double kPatchLength = 2.5;
constexpr double kPatchWidth = 10;
// With a depth of 2, the starter volume covers 7 to 5 before the finish's z, and the finish volume
// begins at 1 before it.
constexpr double kStarterBefore = 6;

// Each patch's floor colour and the colour of the number written on it.
const std::array<ColorCombiations, kColourPatches> kPatchColours{{
    {{0.95f, 0.3f, 0.35f, 1}, {1, 1, 1, 1}},
    {{0.98f, 0.6f, 0.2f, 1}, {1, 1, 1, 1}},
    {{0.98f, 0.85f, 0.25f, 1}, {0.25f, 0.2f, 0.1f, 1}},
    {{0.45f, 0.85f, 0.35f, 1}, {1, 1, 1, 1}},
    {{0.25f, 0.8f, 0.75f, 1}, {1, 1, 1, 1}},
    {{0.3f, 0.55f, 0.95f, 1}, {1, 1, 1, 1}},
    {{0.55f, 0.35f, 0.9f, 1}, {1, 1, 1, 1}},
    {{0.9f, 0.35f, 0.75f, 1}, {1, 1, 1, 1}},
}};

Json Vec(double x, double y, double z) { return Json::array({x, y, z}); }
Json Rgba(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
Json Colour(double r, double g, double b) { return Json::array({r, g, b, 1.0}); }
Json Ref(const std::string& path) { return Json{{"ref", path}}; }

// A zero position is not written, so the reader of the scene must take a missing position as the
// origin.
Json Object(const std::string& name, Json position) {
    Json o{{"name", name}};
    if (position != Vec(0, 0, 0)) o["position"] = std::move(position);
    return o;
}

// Appends without looking for the same type, so one object can carry several meshes, as the
// blinker's highlight does.
void AddComponent(Json& object, const char* type, Json fields) {
    if (!object.contains("components")) object["components"] = Json::array();
    object["components"].push_back(Json{{"type", type}, {"fields", std::move(fields)}});
}

void AddChild(Json& parent, Json child) {
    if (!parent.contains("children")) parent["children"] = Json::array();
    parent["children"].push_back(std::move(child));
}

// A trigger volume standing on the floor.
void AddVolume(Json& object, double width, double depth) {
    // Raised by half its height, so the box spans y 0 to 3 above the object's origin.
    AddComponent(
        object, "BoxCollider",
        Json{
            {"isTrigger", true}, {"center", Vec(0, kVolumeHeight / 2, 0)}, {"size", Vec(width, kVolumeHeight, depth)}});
}

// `center` shifts the mesh, not the object: a post 3 high with its centre at y 1.5 stands on the
// floor.
void AddMesh(Json& object, Json size, Json colour, Json emission, Json center = Vec(0, 0, 0),
             const char* shape = "Box") {
    Json fields{{"mesh", shape}, {"center", std::move(center)}, {"size", std::move(size)}};
    fields["material"] = Json{{"name", "Paint"}, {"color", std::move(colour)}, {"emissionColor", std::move(emission)}};
    AddComponent(object, "MeshRenderer", std::move(fields));
}

// `k` indexes kPatchColours directly, so it must lie in [0, kColourPatches).
Json Patch(const std::string& rowPath, int k) {
    const std::string name = fmt::format("Patch{}", k);
    const std::string path = rowPath + "/" + name;
    const ColorCombiations& look = kPatchColours[static_cast<size_t>(k)];
    // The half step turns a patch's near edge into its centre: patch 0 sits at 1.25 and covers 0
    // to 2.5, patch 7 sits at 18.75 and covers 17.5 to 20.
    Json patch = Object(name, Vec(0, 0, kPatchLength * (k + 0.5)));
    AddVolume(patch, kPatchWidth, kPatchLength);
    // A slab 0.04 thick whose underside lies at y 0. It is 0.1 shorter than its volume, so a thin
    // gap shows between neighbours while their triggers still meet.
    AddMesh(patch, Vec(kPatchWidth, 0.04, kPatchLength - 0.1), Rgba(look.ground), Colour(0.1, 0.1, 0.1),
            Vec(0, 0.02, 0));
    // References are plain path strings, so they can be written before the number and the popper
    // are attached.
    AddComponent(patch, "ColorNumberPatchTrigger",
                 Json{{"text", Ref(path + "/Number")}, {"Poppers", Json::array({Ref(path + "/Popper")})}});
    Json number = Object("Number", Vec(0, 0.6, 0));
    // Runs from "x1.1" for patch 0 to "x1.8" for patch 7. The outline takes the patch's own floor
    // colour.
    AddComponent(number, "TextMesh",
                 Json{{"text", fmt::format("x{:.1f}", 1 + 0.1 * (k + 1))},
                      {"color", Rgba(look.wall)},
                      {"outlineColor", Rgba(look.ground)}});
    AddChild(patch, std::move(number));
    Json popper = Object("Popper", Vec(0, 0.5, 0));
    AddComponent(popper, "ParticleSystem", Json{{"duration", 1.5}, {"look", "Confetti"}});
    AddChild(patch, std::move(popper));
    return patch;
}

// The finish volume across the whole stage, so no racer gets by it; the
// patches run on from it along the winner's line.
Json Finish(const std::string& stagePath, const StagePlan& s, const Slot& slot) {
    const std::string path = stagePath + "/Finish";
    // The volume stays centred on the stage to cover its full width; only the target, the arch and
    // the patches shift to the slot's x.
    Json finish = Object("Finish", Vec(0, 0, slot.z));
    AddVolume(finish, s.width, kFinishDepth);
    AddComponent(finish, "CompletionStageController", Json{{"PlayerTarget", Ref(path + "/PlayerTarget")}});
    // The finish volume ends 1 past its centre, so this spot lies 2 beyond it.
    AddChild(finish, Object("PlayerTarget", Vec(slot.x, 0.1, kSpotAhead)));
    AddChild(finish, Json{{"template", "props/FinishArch"}, {"name", "FinishArch"}, {"position", Vec(slot.x, 0, 0)}});
    Json starter = Object("FinishStarter", Vec(0, 0, -kStarterBefore));
    AddVolume(starter, s.width, kFinishDepth);
    // Refers back to the finish object itself, which carries the main controller.
    AddComponent(starter, "ComplletionStarterController", Json{{"mainController", Ref(path)}});
    AddChild(finish, std::move(starter));
    Json row = Object("ColorPatches", Vec(slot.x, 0, kPatchesAhead));
    for (int k = 0; k < kColourPatches; ++k) AddChild(row, Patch(path + "/ColorPatches", k));
    AddChild(finish, std::move(row));
    return finish;
}

// Two posts with a highlight between them that blinks when something walks through.
Json Blinker(const std::string& stagePath, const Slot& slot, int k) {
    const std::string name = fmt::format("Blinker{}", k);
    Json blinker = Object(name, Vec(slot.x, 0, slot.z));
    AddVolume(blinker, 6, 1);
    AddComponent(blinker, "WalkthroughController", Json{{"Blinker", Ref(stagePath + "/" + name + "/Highlight")}});
    // Posts 0.4 wide at 3.2 have their inner faces at 3, so the trigger, 6 wide, fills the gap
    // between them exactly.
    for (const double side : {-3.2, 3.2}) {
        Json post = Object(side < 0 ? "LeftPost" : "RightPost", Vec(side, 0, 0));
        AddMesh(post, Vec(0.4, 3, 0.4), Colour(0.2, 0.5, 0.95), Colour(0.05, 0.15, 0.3), Vec(0, 1.5, 0), "Cylinder");
        AddChild(blinker, std::move(post));
    }
    Json highlight = Object("Highlight", Vec(0, 0, 0));
    // Hidden at load; the controller holds the reference to it.
    highlight["active"] = false;
    // Two meshes on one object, so they show and hide together: a strip on the floor and a bar
    // across the post tops at y 3.
    AddMesh(highlight, Vec(6, 0.06, 1), Colour(1, 0.95, 0.4), Colour(1, 0.8, 0.2), Vec(0, 0.03, 0));
    AddMesh(highlight, Vec(6.4, 0.3, 0.3), Colour(1, 0.95, 0.4), Colour(1, 0.8, 0.2), Vec(0, 3, 0));
    AddChild(blinker, std::move(highlight));
    return blinker;
}

// A panel across the way that slides up while anything is near; it has no
// collider, so a closed door never stops a racer.
Json Door(const std::string& stagePath, const Slot& slot, int k) {
    const std::string name = fmt::format("Door{}", k);
    const std::string path = stagePath + "/" + name;
    Json door = Object(name, Vec(slot.x, 0, slot.z));
    // 12 deep, so the trigger reaches 6 to either side of the panel and the door can react before
    // a racer gets there.
    AddVolume(door, 8, 12);
    AddComponent(door, "OpenerController",
                 Json{{"openTarget", Ref(path + "/OpenTarget")},
                      {"closeTarget", Ref(path + "/CloseTarget")},
                      {"Door", Ref(path + "/Panel")}});
    // The inner faces of the posts are at 3.3, which leaves exactly the 6.6 that the panel is
    // wide.
    for (const double side : {-3.6, 3.6}) {
        Json post = Object(side < 0 ? "LeftPost" : "RightPost", Vec(side, 0, 0));
        AddMesh(post, Vec(0.6, 6.5, 0.6), Colour(0.55, 0.4, 0.3), Colour(0, 0, 0), Vec(0, 3.25, 0));
        AddChild(door, std::move(post));
    }
    // The panel is 3 high, so at y 5 it spans 3.5 to 6.5, level with the post tops, and at y 1.5
    // it fills 0 to 3.
    AddChild(door, Object("OpenTarget", Vec(0, 5, 0)));
    AddChild(door, Object("CloseTarget", Vec(0, 1.5, 0)));
    // Starts at the close target's position, so the door is shut at load.
    Json panel = Object("Panel", Vec(0, 1.5, 0));
    AddMesh(panel, Vec(6.6, 3, 0.25), Colour(0.7, 0.45, 0.3), Colour(0.05, 0.03, 0.02));
    AddChild(door, std::move(panel));
    return door;
}

}  // namespace

void AddFinishSlots(Json& stage, const Recipe& recipe, size_t index) {
    const StagePlan& s = recipe.stages[index];
    // Must match where `stage` sits in the scene, or the references built from it lead nowhere.
    // `index` must be a valid stage of the recipe.
    const std::string path = fmt::format("Stages/Stage{}", index);
    // Counted for this stage alone, so names repeat between stages but not within one; the stage's
    // path keeps the references apart.
    int blinkers = 0, doors = 0;
    // Slots of other kinds are passed over here.
    for (const Slot& slot : s.slots) {
        if (slot.kind == "finish") AddChild(stage, Finish(path, s, slot));
        if (slot.kind == "blinker") AddChild(stage, Blinker(path, slot, blinkers++));
        if (slot.kind == "door") AddChild(stage, Door(path, slot, doors++));
    }
}

}  // namespace snowroll::levelkit
