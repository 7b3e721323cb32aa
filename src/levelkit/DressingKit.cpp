/*
 * Adds the look to a finished list of root objects, as JSON. It walks the trees and puts a
 * scroller on the objects that wear water, then appends one object for the skies and one for the
 * paint. References are names joined by '/', built up on the way down from the root. The palette
 * depends on the recipe's level alone.
 */
#include "levelkit/DressingKit.h"

#include <array>
#include <string>

namespace snowroll::levelkit {
namespace {

struct Rgb {
    double r, g, b;
};
struct Pair {
    Rgb ground, wall;
};

// Each level wears one family of ground and wall colours, the next level the
// next family; the match draws a pair for the ground and one for the walls.
constexpr std::array<std::array<Pair, 2>, 6> kPalettes{{
    {{{{0.92, 0.95, 1}, {0.6, 0.8, 0.95}}, {{0.88, 0.93, 1}, {0.48, 0.7, 0.95}}}},         // frost
    {{{{0.94, 0.89, 1}, {0.7, 0.58, 0.95}}, {{0.97, 0.9, 0.97}, {0.85, 0.58, 0.86}}}},     // twilight
    {{{{0.87, 0.97, 0.92}, {0.42, 0.8, 0.7}}, {{0.9, 0.98, 0.95}, {0.55, 0.85, 0.82}}}},   // glacier
    {{{{1, 0.95, 0.88}, {0.95, 0.72, 0.5}}, {{0.99, 0.93, 0.9}, {0.92, 0.6, 0.55}}}},      // sunrise
    {{{{0.9, 0.94, 0.86}, {0.45, 0.62, 0.45}}, {{0.88, 0.92, 0.88}, {0.38, 0.55, 0.5}}}},  // pine
    {{{{0.96, 0.9, 0.9}, {0.82, 0.36, 0.32}}, {{0.93, 0.9, 0.93}, {0.6, 0.35, 0.55}}}},    // ember
}};

Json Colour(const Rgb& c) { return Json::array({c.r, c.g, c.b, 1.0}); }

// A sky is written as a material: its top colour goes into `color` and its horizon colour into
// `emissionColor`.
Json Sky(const char* name, const Rgb& top, const Rgb& horizon) {
    return Json{{"name", name}, {"color", Colour(top)}, {"emissionColor", Colour(horizon)}};
}

Json Lighting() {
    Json skies = Json::array(
        {Sky("Sky", {0.38, 0.62, 0.92}, {0.86, 0.92, 0.98}), Sky("DuskSky", {0.3, 0.27, 0.58}, {0.98, 0.7, 0.52})});
    return Json{{"name", "Lighting"},
                {"components",
                 Json::array({Json{{"type", "LightingManager"}, {"fields", Json{{"skyboxes", std::move(skies)}}}}})}};
}

Json Paint(int level) {
    Json colors = Json::array();
    // Levels count from 1: level 1 takes the first family, level 6 the last and level 7 the first
    // again. The cast comes before the remainder, so even a level below 1 gives an index inside
    // the table.
    for (const Pair& p : kPalettes[static_cast<size_t>(level - 1) % kPalettes.size()])
        colors.push_back(Json{{"ground", Colour(p.ground)}, {"wall", Colour(p.wall)}});
    // The stages' floors wear "Snow" and every wall "Ice".
    Json fields{{"groundMaterial", Json{{"name", "Snow"}}},
                {"wallsMaterial", Json{{"name", "Ice"}}},
                {"colors", std::move(colors)}};
    return Json{{"name", "Paint"},
                {"components", Json::array({Json{{"type", "MaterialChanger"}, {"fields", std::move(fields)}}})}};
}

// The contains checks must come before the lookups, because indexing a const Json object with a
// missing key is undefined.
bool WearsWater(const Json& object) {
    if (!object.contains("components")) return false;
    for (const Json& c : object["components"])
        if (c.value("type", "") == "MeshRenderer" && c.contains("fields") && c["fields"].contains("material") &&
            c["fields"]["material"].value("name", "") == "Water")
            return true;
    return false;
}

// Every mesh wearing "Water" scrolls its picture.
void ScrollWater(Json& object, const std::string& path) {
    // `path` has to be the object's own path from its root: a mesh at "Stages/Stage0/Strip" gets
    // an effect whose WaterMesh refers to "Stages/Stage0/Strip". Two siblings with the same name
    // would give the same path.
    if (WearsWater(object))
        object["components"].push_back(
            Json{{"type", "WaterEffect"}, {"fields", Json{{"WaterMesh", Json{{"ref", path}}}}}});
    if (object.contains("children"))
        for (Json& child : object["children"]) ScrollWater(child, path + "/" + child.value("name", ""));
}

}  // namespace

void AddLevelLook(Json& objects, const Recipe& recipe) {
    // Walked before the two look objects are appended, so only the layout is searched for water.
    for (Json& root : objects) ScrollWater(root, root.value("name", ""));
    objects.push_back(Lighting());
    objects.push_back(Paint(recipe.level));
}

}  // namespace snowroll::levelkit
