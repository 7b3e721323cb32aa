/*
 * Builds scenes from one recipe in memory and checks how they look: which surfaces scroll, which
 * materials get painted, and which colours and skies each level carries. LevelJson turns the
 * recipe into scene text and parses it back; Root, ComponentOf, EachObject and MaterialOf then
 * find objects, components and materials in the result. Several checks hold the names and paths
 * that runtime components use to find their targets against the objects that were really built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "levelkit/JsonText.h"
#include "levelkit/LevelScene.h"
#include "levelkit/Recipe.h"

namespace snowroll::levelkit {
namespace {

// One water strip and one lava strip, so the water test also meets a connector that must not
// scroll.
constexpr const char* kRecipe =
    "tuning speed 4.5 fill 12\n"
    "stage from -10 to 40 width 30\n"
    "connector water length 12\n"
    "stage from 54 to 100 width 30\n"
    "connector lava length 12\n"
    "stage from 114 to 160 width 30\n";

// The text is the same for every level and only the recipe's name changes, so differences between
// levels come from the level number in that name.
Json LevelJson(int level) {
    const ParsedRecipe parsed = ParseRecipe(kRecipe, "Level" + std::to_string(level));
    EXPECT_TRUE(parsed.errors.empty());
    return Json::parse(LevelSceneText(*parsed.recipe));
}

// Gives a pointer into the scene passed in, which has to outlive it, or null if no root has the
// name. Children are not searched.
const Json* Root(const Json& scene, const std::string& name) {
    for (const Json& o : scene["objects"])
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

const Json* ComponentOf(const Json& object, const std::string& type) {
    // Not every object has a component list; without one the answer is null, as for a type that is
    // missing.
    if (object.contains("components"))
        for (const Json& c : object["components"])
            if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Every object of the scene with its path.
void EachObject(const Json& scene, const std::function<void(const Json&, const std::string&)>& visit) {
    // A lambda cannot call itself by its own name while it is being defined through auto, so it is
    // held in a std::function. A parent is visited before its children, whose paths are the
    // parent's path, a slash and their own name.
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& o, const std::string& path) {
        visit(o, path);
        if (o.contains("children"))
            for (const Json& child : o["children"]) walk(child, path + "/" + child.value("name", ""));
    };
    for (const Json& root : scene["objects"]) walk(root, root.value("name", ""));
}

std::string MaterialOf(const Json& object) {
    const Json* mesh = ComponentOf(object, "MeshRenderer");
    // An object that draws nothing gives an empty name, so it never counts as water and can be
    // dropped from a set of materials.
    return mesh ? (*mesh)["fields"]["material"].value("name", "") : "";
}

TEST(LevelLookTest, EveryWaterSurfaceScrollsItselfAndNothingElseDoes) {
    const Json scene = LevelJson(1);
    int water = 0;
    EachObject(scene, [&](const Json& object, const std::string& path) {
        const Json* effect = ComponentOf(object, "WaterEffect");
        if (MaterialOf(object) == "Water") {
            ++water;
            // Inside the lambda a failed ASSERT leaves only this visit; the walk goes on to the
            // other objects.
            ASSERT_NE(effect, nullptr) << path;
            // The reference must be the object's own path, or one strip would scroll another's
            // surface.
            EXPECT_EQ((*effect)["fields"]["WaterMesh"]["ref"], path);
        } else {
            EXPECT_EQ(effect, nullptr) << path;
        }
    });
    EXPECT_EQ(water, 4);  // one strip in each racer's lane
}

// The changer finds its materials by name: the stages' floors and walls must wear them.
TEST(LevelLookTest, ThePaintedMaterialsAreTheOnesTheStageFloorsAndWallsWear) {
    const Json scene = LevelJson(1);
    const Json* paint = Root(scene, "Paint");
    ASSERT_NE(paint, nullptr);
    const Json& fields = (*ComponentOf(*paint, "MaterialChanger"))["fields"];
    ASSERT_GE(fields["colors"].size(), 1u);
    std::set<std::string> worn;
    const std::set<std::string> shell{"Floor", "LeftWall", "RightWall", "BackWall", "EndWall"};
    EachObject(scene, [&](const Json& object, const std::string&) {
        if (shell.count(object.value("name", ""))) worn.insert(MaterialOf(object));
    });
    // Drops the entry left by objects that bear one of these names but have no renderer.
    worn.erase("");
    // Equal sets say two things: both painted materials are worn, and no floor or wall wears a
    // third one that would keep its colour.
    EXPECT_EQ(worn, (std::set<std::string>{fields["groundMaterial"]["name"], fields["wallsMaterial"]["name"]}));
}

TEST(LevelLookTest, NeighbouringLevelsWearOtherColoursAndEveryLevelHasTheSecondSky) {
    // Starts as null, which no list of colours equals, so level 1 passes its comparison.
    Json previous;
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Json scene = LevelJson(level);
        const Json& colors = (*ComponentOf(*Root(scene, "Paint"), "MaterialChanger"))["fields"]["colors"];
        // Only neighbours are compared; levels further apart may share colours.
        EXPECT_NE(colors, previous);
        // A copy, because colors refers into a scene that is gone after this round.
        previous = colors;
        const Json* lighting = Root(scene, "Lighting");
        ASSERT_NE(lighting, nullptr);
        EXPECT_EQ((*ComponentOf(*lighting, "LightingManager"))["fields"]["skyboxes"].size(), 2u);
    }
}

}  // namespace
}  // namespace snowroll::levelkit
