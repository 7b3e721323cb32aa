/*
 * Sends racers and a crate into arithmetic glass walls and checks ball sizes, breakage, looks and
 * shards. Most tests call OnTriggerEnter with a collider from the body's hierarchy, which isolates
 * the wall's reaction; the pair test moves bodies into the panes and lets a physics step report
 * the contact. Panes linked through SideWall break together, but only the touched one changes a
 * ball. Racers start at size 1, which is why an untouched racer is expected to be 1 throughout.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "game/stages/WallRig.h"
#include "game/support/PlayerRunnerFixture.h"
#include "game/support/RivalRig.h"
#include "host/physics/Collider.h"
#include "stages/walls/GlassShards.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

// Names a body in the parameter tables, where the fixture's objects do not exist yet; Root, Size,
// SetSize and Touching turn it into the live object. Crate stands for anything that is not a
// racer.
enum class Body { Player, Blue, Green, Yellow, Crate };

// The player and three rivals, well apart on the floor, none of them growing
// by itself, and a crate that is no racer.
class WallsControllerTest : public test::PlayerRunnerFixture {
protected:
    void SetUp() override {
        PlayerRunnerFixture::SetUp();
        BuildFloor();
        player = &BuildPlayer(1, -9);
        player->TotalFillTime = 0;
        match->playerController = player;
        // Addresses of the members, so the loop below fills blue, green and yellow themselves; the
        // order has to match colours.
        AIController** slots[] = {&blue, &green, &yellow};
        const AI_Type colours[] = {AI_Type::Blue, AI_Type::Green, AI_Type::Yellow};
        // The positions come out as -3, 3 and 9, which with the player's -9 puts the four racers 6
        // apart.
        for (int i = 0; i < 3; ++i) {
            *slots[i] = &test::BuildRivalRig(colours[i], 1, -3.0f + 6.0f * static_cast<float>(i));
            (*slots[i])->TotalFillTime = 0;
        }
        match->blueAI = blue;
        match->greenAI = green;
        match->YellowAI = yellow;
        GameObject& crate = Make("Crate");
        crate.AddComponent<MovableBody>();
        crateBox = &crate.AddComponent<BoxCollider>();
        crate.transform().SetPosition({20, 1, 0});
        Steps(1);
    }

    GameObject& Root(Body body) {
        switch (body) {
            case Body::Player:
                return player->gameObject();
            case Body::Blue:
                return blue->gameObject();
            case Body::Green:
                return green->gameObject();
            case Body::Yellow:
                return yellow->gameObject();
            case Body::Crate:
                break;
        }
        return crateBox->gameObject();
    }
    // The crate has no ball and reports 0, the value its row in the pair test expects before and
    // after.
    float Size(Body body) {
        switch (body) {
            case Body::Player:
                return player->GetSnowBallSize();
            case Body::Blue:
                return blue->GetSnowBallSize();
            case Body::Green:
                return green->GetSnowBallSize();
            case Body::Yellow:
                return yellow->GetSnowBallSize();
            case Body::Crate:
                break;
        }
        return 0;
    }
    // The player's ball is scaled through its transform, a rival's through its controller. The
    // crate is ignored.
    void SetSize(Body body, float size) {
        if (body == Body::Player)
            player->SnowBall->transform().SetLocalScale(Vector3(size));
        else if (body != Body::Crate)
            Root(body).GetComponent<AIController>()->SetSnowBallSize(size);
    }
    // A collider deep in the body's hierarchy, as a ball touching the pane would be.
    Collider& Touching(Body body) {
        if (body == Body::Crate) return *crateBox;
        // The collider sits on the SnowBall child, so the wall has to find the racer from a part
        // of it, not from its root.
        return *Root(body).FindChild("SnowBall")->GetComponent<SphereCollider>();
    }
    // Puts the body (a racer: its ball) where the pane stands and lets one physics step report it.
    void RunThrough(Body body, const WallsController& wall) {
        const Vector3 at = wall.transform().position();
        // A racer's root goes 1.4 short of the pane so that its ball, not the root, meets the
        // glass; the crate's own box goes right onto it.
        Root(body).transform().SetPosition({at.x, 1.1f, body == Body::Crate ? at.z : at.z - 1.4f});
        Steps(1);
    }

    // Links the panes both ways before the first step, so touching either one reaches the other.
    // Returns the left pane; the right one is its SideWall.
    WallsController& Pair(const test::WallPlan& left, const test::WallPlan& right) {
        WallsController& a = test::BuildWallRig("LeftPane", left);
        WallsController& b = test::BuildWallRig("RightPane", right);
        a.SideWall = &b;
        b.SideWall = &a;
        Steps(1);
        return a;
    }

    PlayerController* player = nullptr;
    AIController* blue = nullptr;
    AIController* green = nullptr;
    AIController* yellow = nullptr;
    BoxCollider* crateBox = nullptr;
};

// One pass through a pane: the factor as authored in the level, and the racer's ball before and
// after. The expected sizes fit 0.4 of size per authored unit, so 2.5 adds 1 and 5 takes 2, kept
// between 0.3 and 4.
struct SizeCase {
    const char* name;
    CalculationMode mode;
    float authored;
    Body racer;
    float before, after;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the struct's raw bytes, so it must stay in the struct's namespace.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

// The base fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WallSizeTest : public WallsControllerTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WallSizeTest, TheRacerThroughThePaneTakesItsRescaledFactorAndThePairShatters) {
    const SizeCase& c = GetParam();
    // The side pane would add 4 if it took effect too, which would show in rows such as 2 staying
    // 2.
    WallsController& pane = Pair({c.mode, c.authored, -3, 30}, {CalculationMode::Addition, 10, 3, 30});
    SetSize(c.racer, c.before);
    pane.OnTriggerEnter(Touching(c.racer));
    EXPECT_FLOAT_EQ(Size(c.racer), c.after);
    EXPECT_TRUE(test::IsBroken(pane));
    EXPECT_TRUE(test::IsBroken(*pane.SideWall));
    for (Body other : {Body::Player, Body::Blue, Body::Green, Body::Yellow})
        if (other != c.racer) {
            EXPECT_FLOAT_EQ(Size(other), 1) << "the side pane changed no one";
        }
}

// The limits worked out: 3.5 + 4 is 7.5 and stops at 4, while 1.5 - 4 and 2.5 - 4 fall below zero
// and stop at 0.3. Player and rival each get a row at the lower limit, as their balls are resized
// by different controllers.
INSTANTIATE_TEST_SUITE_P(
    Modes, WallSizeTest,
    ::testing::Values(
        SizeCase{"AuthoredTwoAndAHalfAddsOne", CalculationMode::Addition, 2.5f, Body::Player, 1.5f, 2.5f},
        SizeCase{"AuthoredZeroAddsNothing", CalculationMode::Addition, 0, Body::Blue, 2, 2},
        SizeCase{"SubtractionTakesItsFactor", CalculationMode::Subtraction, 5, Body::Green, 3, 1},
        SizeCase{"AdditionStopsAtFour", CalculationMode::Addition, 10, Body::Yellow, 3.5f, 4},
        SizeCase{"SubtractionStopsAtTheSmallest", CalculationMode::Subtraction, 10, Body::Player, 1.5f, 0.3f},
        SizeCase{"RivalSubtractionStopsAtTheSmallest", CalculationMode::Subtraction, 10, Body::Blue, 2.5f, 0.3f},
        SizeCase{"MultiplicationChangesNoBall", CalculationMode::Multiplication, 10, Body::Player, 2, 2},
        SizeCase{"DivisionChangesNoBall", CalculationMode::Division, 10, Body::Green, 2, 2}),
    test::NamedCase());

// Who reaches the pair first. A racer grows from 1 to 3 on the authored 5, and the crate uses up
// the pair without any effect on a ball.
struct FirstCase {
    const char* name;
    Body first;
    float firstAfter;  // the first body's ball; the crate has none
};
void PrintTo(const FirstCase& c, std::ostream* os) { *os << c.name; }

class WallPairTest : public WallsControllerTest, public ::testing::WithParamInterface<FirstCase> {};

TEST_P(WallPairTest, OnlyTheFirstBodyThroughAPairTakesAnEffect) {
    const FirstCase& c = GetParam();
    // Opposite effects, so a pane that still worked would give itself away: a later racer of size
    // 1 would go to 3 on one side and 0.3 on the other.
    WallsController& grow = Pair({CalculationMode::Addition, 5, -3, 6}, {CalculationMode::Subtraction, 5, 3, 6});
    WallsController& shrink = *grow.SideWall;
    RunThrough(c.first, grow);
    EXPECT_FLOAT_EQ(Size(c.first), c.firstAfter);
    EXPECT_TRUE(test::IsBroken(grow));
    EXPECT_TRUE(test::IsBroken(shrink));
    // Everyone behind runs through broken glass, on either side.
    int k = 0;
    for (Body later : {Body::Player, Body::Blue, Body::Green, Body::Yellow}) {
        if (later == c.first) continue;
        // Alternates sides, beginning with the pane that was not touched: shrink, grow, shrink
        // and, after the crate, grow once more.
        RunThrough(later, k++ % 2 ? grow : shrink);
        EXPECT_FLOAT_EQ(Size(later), 1) << static_cast<int>(later);
    }
    // Checked again because the later passes must not reach back to the first racer either.
    EXPECT_FLOAT_EQ(Size(c.first), c.firstAfter);
}

INSTANTIATE_TEST_SUITE_P(Bodies, WallPairTest,
                         ::testing::Values(FirstCase{"Player", Body::Player, 3}, FirstCase{"Green", Body::Green, 3},
                                           FirstCase{"NoRacer", Body::Crate, 0}),
                         test::NamedCase());

// A points to B and B to C, without links back. A hit on A breaks A and B and must stop there, so
// C stays whole and usable.
TEST_F(WallsControllerTest, ASidePanesOwnPairingIsNotFollowed) {
    WallsController& a = test::BuildWallRig("A", {CalculationMode::Addition, 10, -6, 30});
    WallsController& b = test::BuildWallRig("B", {CalculationMode::Subtraction, 10, 0, 30});
    WallsController& c = test::BuildWallRig("C", {CalculationMode::Addition, 10, 6, 30});
    a.SideWall = &b;
    b.SideWall = &c;
    Steps(1);
    a.OnTriggerEnter(Touching(Body::Player));
    EXPECT_TRUE(test::IsBroken(a));
    EXPECT_TRUE(test::IsBroken(b));
    EXPECT_TRUE(test::IsIntact(c));
    // 1 + 4 is capped at 4; had B subtracted its own 4 afterwards, the ball would be at 0.3.
    EXPECT_FLOAT_EQ(player->GetSnowBallSize(), 4.0f) << "the side pane applies nothing";

    // A pane with no partner must still break and apply its factor.
    c.SideWall = nullptr;
    c.OnTriggerEnter(Touching(Body::Blue));
    EXPECT_TRUE(test::IsBroken(c));
    EXPECT_FLOAT_EQ(blue->GetSnowBallSize(), 4.0f);
}

// Expected look per mode: blue for Addition and Multiplication, red for the other two. The rig
// itself writes "x2" on the sign, so the rows with that text expect it to read as it was built.
struct LookCase {
    const char* name;
    CalculationMode mode;
    bool blue;
    const char* sign;
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class WallLookTest : public WallsControllerTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(WallLookTest, PaneAndShardsWearTheModesGlassAndTheSignShowsItsOperation) {
    const LookCase& c = GetParam();
    WallsController& wall = test::BuildWallRig("Pane", {c.mode, 10, 0, 30});
    Steps(1);
    const Material expected = c.blue ? test::BlueGlass() : test::RedGlass();
    EXPECT_EQ(wall.SolidGlass->GetComponent<MeshRenderer>()->material, expected);
    // The shards are dressed while their parent is still switched off. Only name and glow are
    // compared, not the base colour.
    for (int i = 0; i < wall.BrokenGlass->childCount(); ++i) {
        const Material& shard = wall.BrokenGlass->GetChild(i)->GetComponent<MeshRenderer>()->material;
        EXPECT_EQ(shard.name, expected.name) << i;
        EXPECT_EQ(shard.GetColor("_EmissionColor"), expected.emissionColor) << i;
    }
    EXPECT_EQ(wall.Text->text, c.sign);
    EXPECT_TRUE(test::IsIntact(wall));
}

INSTANTIATE_TEST_SUITE_P(Modes, WallLookTest,
                         ::testing::Values(LookCase{"Addition", CalculationMode::Addition, true, "+"},
                                           LookCase{"Subtraction", CalculationMode::Subtraction, false, "-"},
                                           LookCase{"Multiplication", CalculationMode::Multiplication, true, "x2"},
                                           LookCase{"Division", CalculationMode::Division, false, "x2"}),
                         test::NamedCase());

TEST_F(WallsControllerTest, ShardsFlyOnAlongTheTrackFadeAndGo) {
    WallsController& wall = test::BuildWallRig("Pane", {CalculationMode::Addition, 10, 0, 30});
    // Added while BrokenGlass is inactive, so the shards' motion and fade wait for the pane to
    // break.
    auto& shards = wall.BrokenGlass->AddComponent<GlassShards>();
    Steps(1);
    // The crate breaks the pane without resizing a racer, which is all this test needs.
    wall.OnTriggerEnter(Touching(Body::Crate));
    GameObject& shard = *wall.BrokenGlass->GetChild(1);
    const float alpha = shard.GetComponent<MeshRenderer>()->material.color.a;
    RunFor(shards.fadeTime / 2);
    EXPECT_GT(shard.transform().localPosition().z, 0.5f);
    // An even fade would be at 0.5 of the starting alpha here, so 0.6 leaves some room. The glow
    // checked next must not fade along with it.
    EXPECT_LT(shard.GetComponent<MeshRenderer>()->material.color.a, alpha * 0.6f);
    EXPECT_EQ(shard.GetComponent<MeshRenderer>()->material.emissionColor, test::BlueGlass().emissionColor);
    // Runs 0.1 s past the end of the fade, by which time each shard has to be switched off.
    RunFor(shards.fadeTime / 2 + 0.1f);
    for (int i = 0; i < wall.BrokenGlass->childCount(); ++i) EXPECT_FALSE(wall.BrokenGlass->GetChild(i)->activeSelf());
}

}  // namespace
}  // namespace snowroll
