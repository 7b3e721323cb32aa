// Footprints, the spine tilt and the throwing character.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/support/PlayerRunnerFixture.h"
#include "host/anim/Animation.h"
#include "host/render/MeshRenderer.h"
#include "player/DancerController.h"
#include "player/FootPrintController.h"
#include "player/FootPrintHandler.h"
#include "player/FootPrintPoolManager.h"
#include "player/QuorvelAnimationCharacter.h"
#include "player/RotationSync.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

using test::PrintTo;

// Builds a pool for each foot and a walker whose feet stand 0.2 to either side of its middle. A
// test fills the pools first, then runs a frame, and only then stains the feet or takes a mark
// from the manager.
class FootPrintTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject& pools = Make("FootPrints");
        manager = &pools.AddComponent<FootPrintPoolManager>();
        manager->LeftFootPool = leftPool = &Make("LeftFootPool", &pools);
        manager->RightFootPool = rightPool = &Make("RightFootPool", &pools);
        walker = &Make("Walker");
        steps = &walker->AddComponent<FootPrintController>();
        steps->markingDistance = 1;
        steps->LeftPos = &Make("LeftPos", walker);
        steps->RightPos = &Make("RightPos", walker);
        steps->LeftPos->transform().SetLocalPosition({-0.2f, 0, 0});
        steps->RightPos->transform().SetLocalPosition({0.2f, 0, 0});
    }

    // Puts perFoot marks into each pool, tagged by foot so that they can still be found after
    // leaving it. Marks and pools are switched off last, once their components and children are in
    // place.
    void FillPools(int perFoot) {
        for (int i = 0; i < perFoot; ++i)
            for (GameObject* pool : {leftPool, rightPool}) {
                const std::string tag = pool == leftPool ? "LeftFootPrint" : "RightFootPrint";
                GameObject& mark = Make((tag + std::to_string(i)).c_str(), pool);
                mark.SetTag(tag);
                mark.AddComponent<MeshRenderer>().mesh = MeshShape::Quad;
                mark.AddComponent<FootPrintHandler>();
                mark.SetActive(false);
            }
        leftPool->SetActive(false);
        rightPool->SetActive(false);
    }

    // The marks that left the pools this frame, in the order found.
    struct Laid {
        std::string tag;
        float alpha;
        Vector3 position;
    };
    // Reports a mark once for as long as it stays in seen, which the caller keeps between frames.
    // Left marks come before right ones whatever order they were laid in, so the order of a walk
    // is right only if the caller asks every frame and at most one mark appears in each.
    std::vector<Laid> NewMarks(std::vector<GameObject*>& seen) {
        std::vector<Laid> found;
        for (GameObject* mark : GameObject::FindGameObjectsWithTag("LeftFootPrint")) Note(mark, seen, found);
        for (GameObject* mark : GameObject::FindGameObjectsWithTag("RightFootPrint")) Note(mark, seen, found);
        return found;
    }
    static void Note(GameObject* mark, std::vector<GameObject*>& seen, std::vector<Laid>& found) {
        if (!mark->activeInHierarchy() || std::find(seen.begin(), seen.end(), mark) != seen.end()) return;
        seen.push_back(mark);
        found.push_back({mark->tag(), mark->GetComponent<FootPrintHandler>()->alpha, mark->transform().position()});
    }
    // Reads the opacity from the material's colour rather than from the handler's alpha field, so
    // it checks what is drawn.
    static float Opacity(const GameObject& mark) {
        return mark.GetComponent<MeshRenderer>()->material.GetColor("_Color").a;
    }

    FootPrintPoolManager* manager = nullptr;
    GameObject* leftPool = nullptr;
    GameObject* rightPool = nullptr;
    GameObject* walker = nullptr;
    FootPrintController* steps = nullptr;
};

// Ten units at a marking distance of 1 must give at least 8 marks, starting with the right foot.
// The walker moves straight along z from x = 0, so a mark's x is just the foot's own offset.
TEST_F(FootPrintTest, AWalkLaysAlternatingMarksEachFainterThanTheLast) {
    FillPools(8);
    Frames(1);
    steps->Emit();
    std::vector<GameObject*> seen;
    std::vector<Laid> laid;
    // Ten units in two seconds.
    for (int frame = 0; frame < 120; ++frame) {
        // A twelfth of a unit per frame puts about 12 frames between marks, so NewMarks has no
        // pair from one frame to list in the wrong order.
        walker->transform().Translate({0, 0, 10.0f / 120});
        Frames(1);
        for (const Laid& mark : NewMarks(seen)) laid.push_back(mark);
    }
    ASSERT_GE(laid.size(), 8u);
    for (size_t i = 0; i < laid.size(); ++i) {
        EXPECT_EQ(laid[i].tag, i % 2 == 0 ? "RightFootPrint" : "LeftFootPrint") << "mark " << i;
        EXPECT_NEAR(laid[i].position.x, i % 2 == 0 ? 0.2f : -0.2f, 1e-4) << "mark " << i;
        if (i > 0) {
            EXPECT_LT(laid[i].alpha, laid[i - 1].alpha) << "mark " << i;
        }
    }
    Frames(2);
    EXPECT_FALSE(steps->isEmitting());
}

// 1.9 s lies just inside the two seconds and 1.9 + 0.15 = 2.05 s just outside. The pools stay full
// because the walker never covers the marking distance.
TEST_F(FootPrintTest, StandingStillLaysNothingAndTheStainIsUsedUpInTwoSeconds) {
    FillPools(2);
    Frames(1);
    steps->Emit();
    RunFor(1.9);
    EXPECT_TRUE(steps->isEmitting());
    RunFor(0.15);
    EXPECT_FALSE(steps->isEmitting());
    EXPECT_EQ(leftPool->childCount(), 2);
    EXPECT_EQ(rightPool->childCount(), 2);
}

// Opacity falls by an eighth a second: 0.5 is 0.25 after 2 s and 0 after 4 s. The checks at 3.95 s
// and 4.05 s close in on that end from both sides.
TEST_F(FootPrintTest, AHalfFadedMarkLastsFourSecondsThenReturnsToItsPool) {
    FillPools(1);
    Frames(1);
    FootPrintHandler* mark = manager->GetLeftFoot(0.5f, Color(0.1f, 0.2f, 0.3f, 1));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(leftPool->childCount(), 0);
    EXPECT_TRUE(mark->gameObject().activeInHierarchy());
    // The alpha passed in takes the place of the colour's own alpha of 1, while the green channel
    // is kept.
    EXPECT_FLOAT_EQ(Opacity(mark->gameObject()), 0.5f);
    EXPECT_FLOAT_EQ(mark->GetComponent<MeshRenderer>()->material.GetColor("_Color").g, 0.2f);
    RunFor(2);
    EXPECT_NEAR(Opacity(mark->gameObject()), 0.25f, 0.01f);
    RunFor(1.95);
    EXPECT_TRUE(mark->gameObject().activeInHierarchy());
    RunFor(0.1);
    EXPECT_FALSE(mark->gameObject().activeSelf());
    EXPECT_EQ(mark->transform().parent(), &leftPool->transform());
    EXPECT_EQ(rightPool->childCount(), 1);
}

TEST_F(FootPrintTest, ThePoolReusesItsMarksAndNeverGrows) {
    FillPools(3);
    Frames(1);
    int laidCount = 0;
    std::vector<GameObject*> seen;
    // Twenty seconds of walking, restaining whenever the stain is used up.
    for (int frame = 0; frame < 1200; ++frame) {
        steps->KeepLaying();
        walker->transform().Translate({0, 0, 0.1f});
        Frames(1);
        laidCount += static_cast<int>(NewMarks(seen).size());
        // Marks back in the pool count as new once taken out again.
        std::erase_if(seen, [](GameObject* m) { return !m->activeInHierarchy(); });
        // A mark is either out and found by its tag or back as a child of its pool, so the two
        // counts must add up to the 3 that were made. A mark created on the fly or lost on its way
        // back would break the sum.
        ASSERT_EQ(GameObject::FindGameObjectsWithTag("LeftFootPrint").size() + leftPool->childCount(), 3u);
        ASSERT_EQ(GameObject::FindGameObjectsWithTag("RightFootPrint").size() + rightPool->childCount(), 3u);
    }
    EXPECT_GT(laidCount, 6);  // more marks laid than the pools hold
    steps->SetEnabled(false);
    // Longer than a mark of full opacity takes to fade, 8 s at an eighth a second, so even the
    // last one laid is back in its pool.
    RunFor(8.1);
    EXPECT_EQ(leftPool->childCount(), 3);
    EXPECT_EQ(rightPool->childCount(), 3);
}

// The right foot goes first and its pool is empty, while the left pool could serve. Passing the
// turn to the left foot would break the right-left order of the walk.
TEST_F(FootPrintTest, AnEmptyPoolRetriesTheSameFoot) {
    FillPools(0);
    GameObject& left = Make("LeftFootPrint0", leftPool);
    left.SetTag("LeftFootPrint");
    left.AddComponent<MeshRenderer>();
    left.AddComponent<FootPrintHandler>();
    Frames(1);
    steps->Emit();
    // Further than the marking distance of 1, so a mark is due and stays due while the walker
    // stands still.
    walker->transform().Translate({0, 0, 1.5f});
    Frames(3);
    // The right pool is empty: nothing is laid, not even the left mark.
    EXPECT_EQ(leftPool->childCount(), 1);
    GameObject& right = Make("RightFootPrint0", rightPool);
    right.SetTag("RightFootPrint");
    right.AddComponent<MeshRenderer>();
    right.AddComponent<FootPrintHandler>();
    Frames(1);
    // The pending step is served as soon as the right pool has a mark, without further walking,
    // and the left mark is still waiting.
    EXPECT_EQ(rightPool->childCount(), 0);
    EXPECT_EQ(leftPool->childCount(), 1);
}

struct TiltCase {
    std::string name;
    bool x, y, z;
    Vector3 axis;
    float degrees;
};

class SpineTiltTest : public test::PlayerRunnerFixture, public ::testing::WithParamInterface<TiltCase> {};

// With a ball of size 2, a multiplier of 5 and a delta of 3, the table's 13 degrees is 2 * 5 + 3.
// Sixty steps give the spine time to settle, and half a degree is allowed for what remains of the
// way.
TEST_P(SpineTiltTest, TheSpineSettlesNearTheBallsTilt) {
    const TiltCase& c = GetParam();
    BuildFloor();
    PlayerController& player = BuildPlayer(2);
    match->playerController = &player;
    Animator& model = *player._animator;
    GameObject& bone = Make("Spine");
    auto& sync = model.gameObject().AddComponent<RotationSync>();
    sync.bone = &bone;
    sync.multiplier = 5;
    sync.delta = 3;
    sync.X = c.x;
    sync.Y = c.y;
    sync.Z = c.z;
    Steps(60);
    ASSERT_TRUE(model.spineLocalRotation().has_value());
    const Quaternion spine = *model.spineLocalRotation();
    const Quaternion expected = glm::angleAxis(glm::radians(c.degrees), c.axis);
    EXPECT_NEAR(glm::degrees(glm::angle(spine * glm::inverse(expected))), 0, 0.5f);
}

// The turn about x goes the other way, hence -13. The last row sets two switches and still expects
// the plain x turn, so the axes do not add up.
INSTANTIATE_TEST_SUITE_P(Axes, SpineTiltTest,
                         ::testing::Values(TiltCase{"X", true, false, false, {1, 0, 0}, -13},
                                           TiltCase{"Y", false, true, false, {0, 1, 0}, 13},
                                           TiltCase{"Z", false, false, true, {0, 0, 1}, 13},
                                           TiltCase{"X wins over Z", true, false, true, {1, 0, 0}, -13}),
                         test::NamedCase());

struct ThrowerCase {
    std::string name;
    bool thrown, fallen;
    float drag;
    const char* clip;
};

class ThrowingCharacterTest : public test::PlayerRunnerFixture, public ::testing::WithParamInterface<ThrowerCase> {};

// Checks which state wins: a throw beats a fall, a fall beats a drag, and a drag beats resting.
// The thrower has already had one step when the state arrives.
TEST_P(ThrowingCharacterTest, ShowsTheClipOfThePlayersState) {
    const ThrowerCase& c = GetParam();
    PlayerController& player = BuildPlayer();
    match->playerController = &player;
    InputController& input = BuildInput();
    GameObject& character = Make("Thrower");
    auto& clips = character.AddComponent<Animation>();
    for (const char* name : {"O_animation_WIN", "O_animation_FALL", "O_animation_WALK", "O_animation_REST"})
        clips.clips.push_back({name, 2, true});
    auto& thrower = character.AddComponent<QuorvelAnimationCharacter>();
    thrower.anim = &clips;
    Steps(1);
    if (c.thrown) thrower.MakeThrow();
    player.SetIsAlreadyFallen(c.fallen);
    input.DragDistance = c.drag;
    Steps(1);
    EXPECT_EQ(clips.current(), c.clip);
    // Held, the clip keeps running rather than starting over each frame.
    const float t = clips.time();
    input.DragDistance = c.drag;
    Steps(1);
    EXPECT_GT(clips.time(), t);
}

INSTANTIATE_TEST_SUITE_P(States, ThrowingCharacterTest,
                         ::testing::Values(ThrowerCase{"fallen with a finger down", false, true, 120,
                                                       "O_animation_FALL"},
                                           ThrowerCase{"fallen", false, true, 0, "O_animation_FALL"},
                                           ThrowerCase{"thrown while fallen", true, true, 120, "O_animation_WIN"},
                                           ThrowerCase{"dragging", false, false, 120, "O_animation_WALK"},
                                           ThrowerCase{"resting", false, false, 0, "O_animation_REST"}),
                         test::NamedCase());

// Needs no racer or match, so it builds its own small world; one tick is enough for the number to
// reach the animator.
TEST(DancerControllerTest, TellsItsAnimatorTheDance) {
    World world;
    world.CreateScene("Test");
    GameObject& dancer = GameObject::Create("Dancer");
    auto& animator = dancer.AddComponent<Animator>();
    auto& dance = dancer.AddComponent<DancerController>();
    dance.animator = &animator;
    dance.DanceNumber = 2;
    world.Tick(1.0f / 60);
    EXPECT_EQ(animator.GetInteger("DanceNumber"), 2);
}

}  // namespace
}  // namespace snowroll
