/*
 * Measures level scenes at rest, without running a frame, to see that racers and a full-size ball
 * fit where the game sends them. For each row of kLayoutCases, SetUp loads a shipped level or
 * builds one from recipe text, then finds its rival data and counts stages and connectors. The
 * tests turn box colliders into world volumes and compare them with points, floors and walls by
 * distance and containment. The objects they look at belong to the fixture's scene, which is built
 * anew for each test. Connector i follows stage i, so index `gaps` is the last stage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "host/physics/Collider.h"
#include "host/render/MeshRenderer.h"
#include "host/scene/SceneLoader.h"
#include "host/ui/TextMesh.h"
#include "levelkit/LevelScene.h"
#include "levelkit/Recipe.h"
#include "rivals/AIEnvironmentData.h"
#include "stages/ColorNumberPatchTrigger.h"
#include "stages/CompletionStageController.h"
#include "stages/RewardedController.h"
#include "support/CaseName.h"
#include "wallet/Gold.h"

namespace snowroll {
namespace {

// A box collider's volume in the world; the kit places boxes unrotated.
struct Volume {
    // Not owned: it points into the scene the volume was measured from, which must outlive it.
    const BoxCollider* box;
    Vector3 min, max;
    bool Holds(const Vector3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // Horizontal distance from a point to the volume.
    float Reach(const Vector3& p) const {
        // Between the faces 0 wins: for a box from x = 2 to 4, a point at 1 gives 1, at 3 gives 0
        // and at 6 gives 2. Height is left out, so a point far above the box can still be at
        // distance 0.
        const float dx = std::max({min.x - p.x, 0.0f, p.x - max.x});
        const float dz = std::max({min.z - p.z, 0.0f, p.z - max.z});
        return std::sqrt(dx * dx + dz * dz);
    }
};

Volume VolumeOf(const BoxCollider& box) {
    const Vector3 centre = box.transform().position() + box.center;
    const Vector3 half = box.size * box.transform().lossyScale() * 0.5f;
    return {&box, centre - half, centre + half};
}

std::vector<Volume> Volumes(const SceneData& scene) {
    std::vector<Volume> out;
    for (const auto& root : scene.roots)
        for (BoxCollider* box : root->GetComponentsInChildren<BoxCollider>(true)) out.push_back(VolumeOf(*box));
    return out;
}

GameObject* Find(const SceneData& scene, const std::string& path) {
    // The part before the first slash names a root and FindChild resolves the rest, so
    // "Stages/Stage0/Floor" looks for Stage0/Floor under Stages. The first root of that name
    // settles the answer; with no such root the result is null.
    const size_t slash = path.find('/');
    for (const auto& root : scene.roots)
        if (root->name() == path.substr(0, slash))
            return slash == std::string::npos ? root.get() : root->FindChild(path.substr(slash + 1));
    return nullptr;
}

bool HasComponentEndingWith(const GameObject& object, const std::string& suffix) {
    for (const auto& c : object.components()) {
        const std::string& type = c->Type().name;
        // The length test comes first, as the subtraction would wrap on a type name shorter than
        // the suffix.
        if (type.size() >= suffix.size() && type.compare(type.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    }
    return false;
}

// The trigger volume a racer walks into to start its copy of the connector.
const BoxCollider* EntryVolume(const GameObject& lane) {
    // Takes the first match, or null if there is none. The trigger check passes over solid boxes
    // on the same objects, and the two endings cover both ways a connector starts, so callers need
    // not know its kind.
    for (const BoxCollider* box : lane.GetComponentsInChildren<BoxCollider>(true))
        if (box->isTrigger && (HasComponentEndingWith(box->gameObject(), "FirstPatchTrigger") ||
                               HasComponentEndingWith(box->gameObject(), "TrolleyConnectorController")))
            return box;
    return nullptr;
}

struct LayoutCase {
    const char* name;
    const char* level;
    const char* recipe;  // built here when set; else the committed scene is read
    float centre;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class LevelLayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override {
        const LayoutCase& c = GetParam();
        if (c.recipe) {
            const levelkit::ParsedRecipe parsed = levelkit::ParseRecipe(c.recipe, c.level);
            ASSERT_TRUE(parsed.recipe) << parsed.errors.front();
            scene = ParseSceneData(levelkit::LevelSceneText(*parsed.recipe), c.level, c.level, {});
        } else {
            scene = LoadSceneData(c.level, {});
        }
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use scene
        // and data without checking them again.
        ASSERT_TRUE(scene.ok()) << scene.errors.front();
        GameObject* root = Find(scene, "AIEnvironmentData");
        ASSERT_TRUE(root);
        data = root->GetComponent<AIEnvironmentData>();
        ASSERT_TRUE(data);
        stages = Find(scene, "Stages")->childCount();
        GameObject* connectors = Find(scene, "Connectors");
        // A level of one stage may have no Connectors root; that counts as 0 gaps and still fits
        // gaps + 1 == stages.
        gaps = connectors ? connectors->childCount() : 0;
        ASSERT_EQ(gaps + 1, stages);
    }

    GameObject& Lane(int gap, const char* racer) {
        GameObject* lane = Find(scene, "Connectors/Connector" + std::to_string(gap) + "/" + racer + "Lane");
        EXPECT_TRUE(lane) << gap << " " << racer;
        return *lane;
    }

    SceneData scene;
    AIEnvironmentData* data = nullptr;
    int stages = 0;
    int gaps = 0;
};

TEST_P(LevelLayoutTest, ThePlayerCrossesEveryConnectorOnTheLineItIsPulledTo) {
    for (int gap = 0; gap < gaps; ++gap) {
        GameObject& lane = Lane(gap, "Player");
        EXPECT_NEAR(lane.transform().position().x, GetParam().centre, 1e-4f);
        // Parts without a SnowPatch row are passed over. In a row it is the second patch, index 1,
        // that must lie on the line, hence the check for two children first.
        for (const auto& part : lane.children())
            if (GameObject* row = part->FindChild("SnowPatch")) {
                ASSERT_GE(row->childCount(), 2);
                EXPECT_NEAR(row->GetChild(1)->transform().position().x, GetParam().centre, 1e-4f);
            }
    }
}

TEST_P(LevelLayoutTest, EachRivalsEntryPointLiesInItsOwnCopysEntryVolumeAndNoOther) {
    ASSERT_EQ(static_cast<int>(data->EnvironmentData.size()), stages);
    const char* racers[] = {"Player", "Blue", "Green", "Yellow"};
    for (int stage = 0; stage < stages; ++stage) {
        const Data& record = data->EnvironmentData[static_cast<size_t>(stage)];
        ASSERT_TRUE(record.Points);
        EXPECT_GE(record.Points->childCount(), 2);
        const GameObject* entries[] = {nullptr, record.BlueEntryPoint.Get(), record.GreenEntryPoint.Get(),
                                       record.YellowEntryPoint.Get()};
        for (int rival = 1; rival < 4; ++rival) {
            SCOPED_TRACE(std::string(racers[rival]) + " on stage " + std::to_string(stage));
            ASSERT_TRUE(entries[rival]);
            // Comes after the null check, so the last stage must still have its entry points
            // though no connector follows it for Lane to find.
            if (stage == gaps) continue;  // the last stage leads to the finish
            const Vector3 at = entries[rival]->transform().position() + Vector3(0, 1, 0);  // a racer's middle
            // All four copies are tried: the point must lie in its owner's volume and outside the
            // other three, or a rival would set off a neighbour's copy.
            for (int owner = 0; owner < 4; ++owner) {
                const BoxCollider* volume = EntryVolume(Lane(stage, racers[owner]));
                ASSERT_TRUE(volume) << racers[owner];
                EXPECT_EQ(VolumeOf(*volume).Holds(at), owner == rival) << racers[owner] << "'s lane";
            }
        }
    }
}

TEST_P(LevelLayoutTest, WanderPointsKeepAFullBallsRadiusFromEveryWallAndGate) {
    constexpr float kFullBallRadius = 2;
    const std::vector<Volume> volumes = Volumes(scene);
    int points = 0;
    for (const Data& record : data->EnvironmentData)
        for (const auto& point : record.Points->children()) {
            ++points;
            const Vector3 p = point->transform().position();
            for (const Volume& v : volumes) {
                if (v.box->isTrigger || v.box->layer == 0) continue;  // floors and volumes do not stop a ball
                EXPECT_GT(v.Reach(p), kFullBallRadius) << point->name() << " by " << v.box->gameObject().name();
            }
        }
    // Keeps the loop from passing on no points at all; the entry point test checks the two for
    // each single stage.
    EXPECT_GE(points, 2 * stages);
}

// Half way along each lane, the walls on either side stand far enough apart
// for a size-4 ball and the mover's skin on both sides.
TEST_P(LevelLayoutTest, EveryLaneIsWideEnoughForAFullBall) {
    const std::vector<Volume> volumes = Volumes(scene);
    const char* racers[] = {"Player", "Blue", "Green", "Yellow"};
    for (int gap = 0; gap < gaps; ++gap)
        for (const char* racer : racers) {
            GameObject& lane = Lane(gap, racer);
            const BoxCollider* floor = lane.FindChild("Floor")->GetComponent<BoxCollider>();
            const Volume f = VolumeOf(*floor);
            const Vector3 middle((f.min.x + f.max.x) / 2, 1, (f.min.z + f.max.z) / 2);
            // These far-off values mean no wall was found: a lane open on one side comes out about
            // 1e9 wide and fails the upper bound below.
            float left = -1e9f, right = 1e9f;
            for (const Volume& v : volumes) {
                // Layer 8 marks the walls. Only those whose z range spans the lane's middle count,
                // so a wall that ends before it is not measured.
                if (v.box->isTrigger || v.box->layer != 8 || middle.z < v.min.z || middle.z > v.max.z) continue;
                // The nearest wall on the left is the one with the largest right face, and the
                // other way round on the right: inner faces at -2.5 and 2.5 give 5, which lies
                // within 4.2 to 6.
                if (v.max.x <= middle.x) left = std::max(left, v.max.x);
                if (v.min.x >= middle.x) right = std::min(right, v.min.x);
            }
            EXPECT_GE(right - left, 4.2f) << racer << " lane of connector " << gap;
            EXPECT_LE(right - left, 6.0f) << racer << " lane of connector " << gap << " is not walled in";
        }
}

// Each coin floats over a stage's floor where a racer walks, clear of the
// walls; the game's own levels have coins on every stage.
TEST_P(LevelLayoutTest, GoldCoinsStandOverTheFloorsClearOfTheWalls) {
    const std::vector<Volume> volumes = Volumes(scene);
    std::vector<int> coinsOnStage(static_cast<size_t>(stages));
    for (const auto& root : scene.roots)
        for (const Gold* coin : root->GetComponentsInChildren<Gold>(true)) {
            const Vector3 p = coin->transform().position();
            bool overFloor = false;
            for (const Volume& v : volumes) {
                if (v.box->isTrigger) continue;
                if (v.box->layer == 8) {
                    EXPECT_GT(v.Reach(p), 1.0f) << coin->name() << " by " << v.box->gameObject().name();
                }
                // A floor is a solid box on layer 0 with its top at y = 0, and a coin is over it
                // when the horizontal distance is 0. Boxes on that layer with their top elsewhere
                // do not count.
                if (v.box->layer == 0 && v.Reach(p) == 0 && std::abs(v.max.y) < 1e-4f) overFloor = true;
            }
            EXPECT_TRUE(overFloor) << coin->name() << " at z " << p.z;
            for (int i = 0; i < stages; ++i) {
                GameObject* floor = Find(scene, "Stages/Stage" + std::to_string(i) + "/Floor");
                if (VolumeOf(*floor->GetComponent<BoxCollider>()).Reach(p) == 0) ++coinsOnStage[static_cast<size_t>(i)];
            }
        }
    EXPECT_GT(std::accumulate(coinsOnStage.begin(), coinsOnStage.end(), 0), 0);
    // The made-up recipe asks for a single group of 4 coins, so five on every stage cannot hold
    // for it.
    if (GetParam().recipe) return;
    for (int i = 0; i < stages; ++i) {
        EXPECT_GE(coinsOnStage[static_cast<size_t>(i)], 5) << "stage " << i;
    }
}

// The finish spans the last stage; racers stop before its patches, which only
// the thrown ball reaches: a rival halted at its last point pushes a full ball
// at most 1.2 + 4 ahead, and the winner's ball stands 1.2 + 0.8 + 2.4 ahead of
// its spot before it is thrown 30 on.
TEST_P(LevelLayoutTest, OnlyTheThrownBallReachesTheFinishsColourPatches) {
    GameObject* finish = Find(scene, "Stages/Stage" + std::to_string(stages - 1) + "/Finish");
    if (!finish) GTEST_SKIP() << "no finish";
    ASSERT_TRUE(finish->GetComponent<CompletionStageController>());
    const Volume gate = VolumeOf(*finish->GetComponent<BoxCollider>());
    const Volume floor = VolumeOf(
        *Find(scene, "Stages/Stage" + std::to_string(stages - 1))->FindChild("Floor")->GetComponent<BoxCollider>());
    EXPECT_LE(gate.min.x, floor.min.x);
    EXPECT_GE(gate.max.x, floor.max.x);

    GameObject* row = finish->FindChild("ColorPatches");
    ASSERT_TRUE(row);
    EXPECT_GE(row->childCount(), 8);
    // Equal colours fall together in the set, so its size matches the row only when each patch
    // differs in red, green or blue; alpha is not compared.
    std::set<std::vector<float>> colours;
    float nearest = 1e9f, farthest = -1e9f;
    for (const auto& patch : row->children()) {
        EXPECT_TRUE(patch->GetComponent<ColorNumberPatchTrigger>()) << patch->name();
        const Color c = patch->GetComponent<MeshRenderer>()->material.color;
        colours.insert({c.r, c.g, c.b});
        const Volume v = VolumeOf(*patch->GetComponent<BoxCollider>());
        nearest = std::min(nearest, v.min.z);
        // The near edge is used for both limits: the thrown ball meets a patch at its min.z, so
        // reaching the last patch means passing that edge and not its far end.
        farthest = std::max(farthest, v.min.z);
    }
    EXPECT_EQ(static_cast<int>(colours.size()), row->childCount()) << "a colour per patch";
    EXPECT_LT(farthest, floor.max.z);

    const float spot = finish->GetComponent<CompletionStageController>()->PlayerTarget->transform().position().z;
    EXPECT_GT(spot, gate.max.z);
    // With the spot at z = 161 the patches must begin beyond 165.4, and the last must begin before
    // 192.2 for the throw to get there.
    EXPECT_LT(spot + 1.2f + 0.8f + 2.4f, nearest);
    EXPECT_GT(spot + 1.2f + 30, farthest) << "the throw reaches the last patch";
    for (const Data& record : data->EnvironmentData) {
        for (const auto& point : record.Points->children())
            EXPECT_LT(point->transform().position().z + 1.2f + 4, nearest) << point->name();
        for (const GameObject* entry :
             {record.BlueEntryPoint.Get(), record.GreenEntryPoint.Get(), record.YellowEntryPoint.Get()})
            EXPECT_LT(entry->transform().position().z + 1.2f + 4, nearest) << entry->name();
    }
}

// Every shipped level keeps a rewarded pad or two where the player can reach
// them on a stage, each offering the reward its label names, and none where
// the player walks its connectors' line.
TEST_P(LevelLayoutTest, RewardPadsStandOnAStageOffThePlayersLineAndSayWhatTheyOffer) {
    const LayoutCase& c = GetParam();
    if (c.recipe) GTEST_SKIP() << "a made-up recipe without pads";
    std::vector<const RewardedController*> pads;
    for (const auto& root : scene.roots)
        for (const RewardedController* pad : root->GetComponentsInChildren<RewardedController>(true))
            pads.push_back(pad);
    EXPECT_FALSE(pads.empty());
    for (const RewardedController* pad : pads) {
        SCOPED_TRACE(pad->gameObject().name());
        // Reached by name from its slot: Slots/PadSlot<k>/RewardPad/Pad.
        const GameObject* instance = pad->gameObject().parent();
        ASSERT_TRUE(instance && instance->parent());
        EXPECT_EQ(instance->name(), "RewardPad");
        EXPECT_EQ(instance->parent()->name().rfind("PadSlot", 0), 0u) << instance->parent()->name();
        // Through this reference Type is the pad's reward; on a component the name is also the
        // Type() call that HasComponentEndingWith uses.
        const RewardedPadFields& fields = *pad;
        const GameObject* label = pad->gameObject().FindChild("Label");
        ASSERT_TRUE(label && label->GetComponent<TextMesh>());
        const std::string& text = label->GetComponent<TextMesh>()->text;
        if (fields.Type == RewardType::SpeedBooster)
            EXPECT_EQ(text, "SPEED");
        else if (fields.Type == RewardType::ProtectionBooster)
            EXPECT_EQ(text, "SHIELD");
        else
            ADD_FAILURE() << "a pad offers neither a speed boost nor a shield";
        const Volume v = VolumeOf(*pad->GetComponent<BoxCollider>());
        // The whole box must lie more than 1 to one side: for a line at x = 6 it ends before 5 or
        // begins after 7.
        EXPECT_TRUE(v.max.x < c.centre - 1 || v.min.x > c.centre + 1) << "on the player's line";
        int onFloor = 0;
        for (int i = 0; i < stages; ++i) {
            const GameObject* floor = Find(scene, "Stages/Stage" + std::to_string(i) + "/Floor");
            const Volume f = VolumeOf(*floor->GetComponent<BoxCollider>());
            // The pad's whole footprint must be inside, so one hanging over an edge matches no
            // floor and leaves the count at 0. Height is not compared.
            if (v.min.x >= f.min.x && v.max.x <= f.max.x && v.min.z >= f.min.z && v.max.z <= f.max.z) ++onFloor;
        }
        EXPECT_EQ(onFloor, 1);
    }
}

// The player's line is at x = 0 up to Level3 and at 6 from Level4. The last row is built from its
// text, not from Level4's committed scene: three stages and two connectors, whose lengths 10 and
// 12 sit in gaps of 14 (40 to 54) and 16 (90 to 106).
const LayoutCase kLayoutCases[] = {
    {"Level1", "Level1", nullptr, 0},
    {"Level2", "Level2", nullptr, 0},
    {"Level3", "Level3", nullptr, 0},
    {"Level4", "Level4", nullptr, 6},
    {"Level5", "Level5", nullptr, 6},
    {"Level6", "Level6", nullptr, 6},
    {"Level7", "Level7", nullptr, 6},
    {"Level8", "Level8", nullptr, 6},
    {"Level9", "Level9", nullptr, 6},
    {"Level10", "Level10", nullptr, 6},
    {"Level11", "Level11", nullptr, 6},
    {"Level12", "Level12", nullptr, 6},
    {"a later level on x = 6 with stages of other widths", "Level4",
     "tuning speed 5 fill 10\nstage from -10 to 40 width 30 points 40\nconnector lava length 10\n"
     "stage from 54 to 90 width 36 points 40\ngold at 6 60 count 4 step 3\n"
     "connector trolley length 12\nstage from 106 to 150 width 32\nfinish at 2 118\n",
     6},
};

// Each row runs every TEST_P above. gtest takes only letters, digits and underscores in a case
// name and wants each one unique, so the names come through test::NamedCase.
INSTANTIATE_TEST_SUITE_P(Levels, LevelLayoutTest, ::testing::ValuesIn(kLayoutCases), test::NamedCase());

}  // namespace
}  // namespace snowroll
