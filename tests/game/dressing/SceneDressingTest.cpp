/*
 * Tests the components that dress a level: its sky, its grid of walls, a sliding marker, water,
 * paint and singletons. A test builds objects in a fresh world, lets frames run and looks at what
 * the components changed. Order matters, because several of them act in the first frame: fields,
 * the saved level and the random seed have to be in place before it. Tests that need many draws
 * rebuild the world for each seed, and tests of a bad setup capture the log before the frame and
 * look for the error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dressing/DirectionController.h"
#include "dressing/LevelGenerator.h"
#include "dressing/LightingManager.h"
#include "dressing/MaterialChanger.h"
#include "dressing/Singleton.h"
#include "dressing/WaterEffect.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderSettings.h"
#include "match/SavedKeys.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

class SceneDressingTest : public test::WorldFixture {
protected:
    // The preferences are opened in memory before the world is set up, so they are there for
    // anything the world starts. Tests that rebuild the world through this SetUp get both steps
    // again.
    void SetUp() override {
        PlayerPrefs::OpenInMemory();
        WorldFixture::SetUp();
    }
    // The tests tell skies apart by name; the colour only makes the two materials differ in more
    // than that.
    static Material Sky(const char* name, float top) {
        Material sky;
        sky.name = name;
        sky.color = {top, top, 1, 1};
        return sky;
    }
};

TEST_F(SceneDressingTest, TheMiddleLevelsGetTheSecondSkyAndGiveItBackWhenTheLevelCloses) {
    // Taken once, before the first level, so every later round also proves that the round before
    // it left the sky as it found it.
    const Material own = RenderSettings::Get().skybox;
    // The levels sit on both sides of the edges: 6 and 15 keep their own sky, while 7 and 14 are
    // the first and last to get the second.
    for (const auto& [level, second] :
         std::vector<std::pair<int, bool>>{{1, false}, {6, false}, {7, true}, {10, true}, {14, true}, {15, false}}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // The level is saved before the component exists, so the value is there whenever the
        // component reads it.
        saved::LevelNumber.Set(level);
        GameObject& lighting = Make("Lighting");
        lighting.AddComponent<LightingManager>().skyboxes = {Sky("Day", 0.2f), Sky("Dusk", 0.8f)};
        Frames(1);
        // For the levels outside the band the first sky of the list, Day, is not used either: the
        // scene's own sky stays.
        EXPECT_EQ(RenderSettings::Get().skybox.name, second ? "Dusk" : own.name);
        GameObject::Destroy(&lighting);
        // The sky is checked after a further frame, which gives the destroyed object time to go
        // and hand the sky back.
        Frames(1);
        EXPECT_EQ(RenderSettings::Get().skybox, own);
    }
}

TEST_F(SceneDressingTest, AMiddleLevelWithOneSkyKeepsItsOwnAndSaysSo) {
    // Level 9 lies inside the band from 7 to 14, so a second sky is wanted and the list of one
    // cannot give it.
    saved::LevelNumber.Set(9);
    const Material own = RenderSettings::Get().skybox;
    Make("Lighting").AddComponent<LightingManager>().skyboxes = {Sky("Day", 0.2f)};
    LogCapture log;
    Frames(1);
    EXPECT_EQ(RenderSettings::Get().skybox, own);
    EXPECT_TRUE(log.ContainsError("second sky"));
}

class LevelGeneratorTest : public test::WorldFixture {
protected:
    LevelGenerator& MakeGenerator(int width, int height) {
        GameObject& templates = Make("Templates");
        // The templates hang under an inactive parent and so are inactive themselves. What the
        // generator makes from them must still be active in the scene, which the tests check.
        templates.SetActive(false);
        GameObject& generatorObject = Make("Generator");
        // The first frame builds the grid; set it up before.
        generatorObject.SetActive(false);
        LevelGenerator& g = generatorObject.AddComponent<LevelGenerator>();
        g.width = width;
        g.height = height;
        g.wall = &Make("Wall", &templates);
        g.player = &Make("SpawnedPlayer", &templates);
        generatorObject.SetActive(true);
        return g;
    }
    // Walls become children of the generator but the player becomes a root, so players are looked
    // for among the roots. The template has the same name and is not counted, because it sits
    // under Templates.
    static std::vector<GameObject*> Players(const Scene& scene) {
        std::vector<GameObject*> out;
        for (const auto& root : scene.roots)
            if (root->name() == "SpawnedPlayer") out.push_back(root.get());
        return out;
    }
};

TEST_F(LevelGeneratorTest, AnEmptyGridMakesOneCellAtTheCentreAWallThreeTimesInTen) {
    int walls = 0;
    constexpr int kRuns = 300;
    for (int run = 0; run < kRuns; ++run) {
        // The framework has already set up a world before the test body, so each run closes the
        // one before it and opens its own. The last is left for the framework to close.
        TearDown();
        WorldFixture::SetUp();
        // Seeds 1 to 300 are fixed, so the random draws repeat from one test run to the next.
        Random::InitState(static_cast<uint32_t>(run + 1));
        LevelGenerator& g = MakeGenerator(0, 0);
        Frames(1);
        const std::vector<GameObject*> players = Players(*scene);
        // The one cell holds either a wall or the player. This also guards the else branch below:
        // with no child there must be exactly one player, so players[0] exists.
        ASSERT_EQ(g.gameObject().childCount() + static_cast<int>(players.size()), 1) << "run " << run;
        if (g.gameObject().childCount() == 1) {
            ++walls;
            const GameObject& wall = *g.gameObject().GetChild(0);
            EXPECT_EQ(wall.transform().position(), Vector3(0, 1, 0));
            EXPECT_TRUE(wall.activeInHierarchy());
            // Every cell a wall: no player.
            EXPECT_FALSE(g.playerSpawned);
        } else {
            EXPECT_EQ(players[0]->transform().position(), Vector3(0, 1.25f, 0));
            EXPECT_TRUE(players[0]->activeInHierarchy());
            EXPECT_TRUE(g.playerSpawned);
        }
    }
    // At three in ten, 300 runs should give about 90 walls. The bounds of 66 and 114 lie about
    // three standard deviations to either side.
    EXPECT_GT(walls, kRuns * 0.22);
    EXPECT_LT(walls, kRuns * 0.38);
}

TEST_F(LevelGeneratorTest, TheDefaultGridHasSixBySixCellsAndThePlayerOnTheFirstFreeOne) {
    for (const uint32_t seed : {3u, 11u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TearDown();
        WorldFixture::SetUp();
        Random::InitState(seed);
        LevelGenerator& g = MakeGenerator(10, 10);
        Frames(1);
        std::set<std::pair<float, float>> wallCells;
        for (const auto& wall : g.gameObject().children()) {
            const Vector3 at = wall->transform().position();
            EXPECT_EQ(at.y, 1);
            // A width of 10 puts cells at -5, -3, -1, 1, 3 and 5, so x + 5 is a multiple of 2. Six
            // each way make 36 cells.
            EXPECT_EQ(std::fmod(at.x + 5, 2.0f), 0);
            EXPECT_TRUE(at.x >= -5 && at.x <= 5 && at.z >= -5 && at.z <= 5);
            wallCells.insert({at.x, at.z});
        }
        // The set drops duplicates, so equal sizes mean that no two walls share a cell.
        EXPECT_EQ(wallCells.size(), g.gameObject().children().size());
        EXPECT_LT(wallCells.size(), 36u);
        const std::vector<GameObject*> players = Players(*scene);
        ASSERT_EQ(players.size(), 1u);
        // The cells before the player's, in the order they are drawn, are all walls.
        const Vector3 spawn = players[0]->transform().position();
        for (float x = -5; x <= 5; x += 2)
            for (float z = -5; z <= 5; z += 2) {
                // The goto leaves both loops at once. For a player at x -5, z -1 the loops first
                // demand walls at z -5 and -3 in that column and then stop; running through all
                // cells without a match is the failure below.
                if (x == spawn.x && z == spawn.z) goto found;
                EXPECT_TRUE(wallCells.count({x, z})) << x << ", " << z;
            }
        ADD_FAILURE() << "the player stands off the grid";
    found:
        EXPECT_FALSE(wallCells.count({spawn.x, spawn.z}));
    }
}

TEST_F(LevelGeneratorTest, AMissingTemplateBuildsNothingAndSaysSo) {
    LevelGenerator& g = MakeGenerator(4, 4);
    // The generator is already active here, but its first frame has not run, so the template can
    // still be taken away.
    g.player = nullptr;
    LogCapture log;
    Frames(1);
    EXPECT_EQ(g.gameObject().childCount(), 0);
    EXPECT_TRUE(log.ContainsError("player template"));
}

TEST_F(SceneDressingTest, TheMarkerSlidesThreeUnitsASecondAndJumpsBack) {
    GameObject& marker = Make("Marker");
    // The marker is placed one unit below its StartingPos, so its first run is longer than the
    // rest and the place it starts from is not counted as a jump.
    marker.transform().SetPosition({2, 0, 5});
    DirectionController& d = marker.AddComponent<DirectionController>();
    std::vector<int> jumps;
    float highestZ = 0;
    for (int frame = 1; frame <= 250; ++frame) {
        Frames(1);
        const Vector3 at = marker.transform().position();
        highestZ = std::max(highestZ, at.z);
        // A jump shows as an exact match with StartingPos at the end of a frame.
        if (at == d.StartingPos) jumps.push_back(frame);
    }
    EXPECT_EQ(d.StartingPos, Vector3(2, 1, 5));
    EXPECT_EQ(d.FinalPos, Vector3(2, 1, 8));
    EXPECT_LE(highestZ, 8);
    // Four runs end by about frame 244 of the 250; three are enough, and the check keeps jumps[0]
    // within range.
    ASSERT_GE(jumps.size(), 3u);
    // The first run climbs from the placed spot, sqrt(10) units: 64 frames of 0.05.
    EXPECT_EQ(jumps[0], 64);
    for (size_t k = 1; k < jumps.size(); ++k) EXPECT_NEAR(jumps[k] - jumps[k - 1], 60, 1) << k;
}

TEST_F(SceneDressingTest, WaterScrollsItsOwnMaterialAlongXByAPiecePerSecond) {
    GameObject& water = Make("Water");
    MeshRenderer& surface = water.AddComponent<MeshRenderer>();
    surface.material.name = "Water";
    // The second surface has a material of the same name, to show that the scroll stays with the
    // one renderer that WaterMesh points to.
    MeshRenderer& other = Make("OtherWater").AddComponent<MeshRenderer>();
    other.material.name = "Water";
    WaterEffect& effect = water.AddComponent<WaterEffect>();
    effect.WaterMesh = &surface;
    effect.Tilling = {0, 0.25f};
    RunFor(4);
    // An offset of 0.2 after 4 seconds is 0.05 a second along x, while y holds the 0.25 given in
    // Tilling.
    EXPECT_NEAR(surface.material.GetTextureOffset("_MainTex").x, 0.2f, 1e-4);
    EXPECT_EQ(surface.material.GetTextureOffset("_MainTex").y, 0.25f);
    EXPECT_EQ(other.material.GetTextureOffset("_MainTex"), Vector2(0, 0));
}

class MaterialChangerTest : public SceneDressingTest {
protected:
    MeshRenderer& Wearing(const char* object, const char* material, GameObject* parent = nullptr) {
        MeshRenderer& mesh = Make(object, parent).AddComponent<MeshRenderer>();
        mesh.material.name = material;
        return mesh;
    }
    MaterialChanger& MakeChanger(std::vector<ColorCombiations> colors) {
        GameObject& o = Make("MaterialChanger");
        // The object stays inactive until its materials and colours are filled in, as with the
        // generator above, so the changer cannot begin half set up.
        o.SetActive(false);
        MaterialChanger& c = o.AddComponent<MaterialChanger>();
        c.groundMaterial.name = "Snow";
        c.wallsMaterial.name = "Ice";
        c.colors = std::move(colors);
        o.SetActive(true);
        return c;
    }
};

TEST_F(MaterialChangerTest, OnePairPaintsEveryMeshOfBothMaterialsInEveryOpenScene) {
    const Color pink{1, 0.8f, 0.9f, 1}, teal{0.2f, 0.7f, 0.7f, 1};
    MeshRenderer& floor = Wearing("Floor", "Snow");
    GameObject& hidden = Make("Hidden");
    hidden.SetActive(false);
    MeshRenderer& hiddenWall = Wearing("Wall", "Ice", &hidden);
    // PackedSnow contains the word Snow but is another material: the name has to match as a whole,
    // and the ball keeps the default colour.
    MeshRenderer& ball = Wearing("Ball", "PackedSnow");
    // The new scene is opened beside the first and made active, so the walls and floor to be
    // painted are not all in the active scene.
    world->SetActiveScene(&world->CreateScene("Level"));
    MeshRenderer& levelWall = Wearing("LevelWall", "Ice");
    MakeChanger({{.ground = pink, .wall = teal}});
    Frames(1);
    EXPECT_EQ(floor.material.color, pink);
    EXPECT_EQ(hiddenWall.material.color, teal);
    EXPECT_EQ(levelWall.material.color, teal);
    EXPECT_EQ(ball.material.color, Color());
}

TEST_F(MaterialChangerTest, GroundAndWallsDrawTheirPairsApart) {
    const std::vector<ColorCombiations> pairs{
        {.ground = {1, 0, 0, 1}, .wall = {0, 0, 1, 1}},
        {.ground = {0, 1, 0, 1}, .wall = {1, 1, 0, 1}},
        {.ground = {0, 0, 1, 1}, .wall = {1, 0, 1, 1}},
    };
    // Holds the index of the ground's pair and the wall's pair for each seed. Colours differ
    // between pairs on each side, so a colour names its pair; an index left at -1 means a colour
    // from no pair.
    std::set<std::pair<int, int>> drawn;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        TearDown();
        SetUp();
        Random::InitState(seed);
        MeshRenderer& floor = Wearing("Floor", "Snow");
        MeshRenderer& wall = Wearing("Wall", "Ice");
        MakeChanger(pairs);
        Frames(1);
        int ground = -1, walls = -1;
        for (int k = 0; k < 3; ++k) {
            if (floor.material.color == pairs[static_cast<size_t>(k)].ground) ground = k;
            if (wall.material.color == pairs[static_cast<size_t>(k)].wall) walls = k;
        }
        ASSERT_NE(ground, -1);
        ASSERT_NE(walls, -1);
        drawn.insert({ground, walls});
    }
    // Independent draws: most of the nine pairings turn up, mixed ones among them.
    EXPECT_GE(drawn.size(), 7u);
}

TEST_F(MaterialChangerTest, NoPairsLeavesTheColoursAndSaysSo) {
    MeshRenderer& floor = Wearing("Floor", "Snow");
    MakeChanger({});
    // The capture starts after the changer is made, so the error has to come from the frame that
    // follows.
    LogCapture log;
    Frames(1);
    EXPECT_EQ(floor.material.color, Color());
    EXPECT_TRUE(log.ContainsError("no colour pairs"));
}

// Passing itself to the template gives Keeper an Instance of its own, apart from that of other
// singletons.
class Keeper : public Singleton<Keeper> {
    SNOWROLL_BEHAVIOUR(Keeper)
};

TEST_F(SceneDressingTest, TheFirstSingletonLastsAcrossLoadsAndALaterOneRemovesOnlyItself) {
    GameObject& first = Make("First");
    Keeper& kept = first.AddComponent<Keeper>();
    GameObject& second = Make("Second");
    second.AddComponent<Keeper>();
    Frames(1);
    EXPECT_EQ(Keeper::Instance, &kept);
    // The first one's object moves to the persistent scene, which is what carries it over a load.
    EXPECT_EQ(first.scene(), &world->PersistentScene());
    // Only the extra component goes; its object stays alive in the scene it was made in.
    EXPECT_EQ(second.GetComponent<Keeper>(), nullptr);
    EXPECT_FALSE(second.isDestroyed());
    EXPECT_EQ(second.scene(), scene);

    GameObject::Destroy(&first);
    Frames(1);
    // Instance is cleared with its owner, so it does not point at a destroyed object.
    EXPECT_EQ(Keeper::Instance, nullptr);
}

}  // namespace
}  // namespace snowroll
