/*
 * Puts one racer, player or rival, inside an obstacle's trigger volume and checks over the
 * following steps what becomes of its ball and its footing. Build creates the floor, the obstacle
 * and the racer, and has to run before the accessors, which read whichever racer it made. WalkIn
 * then places the racer in the volume, and the tests count their steps from there.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "game/support/PlayerRunnerFixture.h"
#include "game/support/RivalRig.h"
#include "stages/obstacles/ObstacleController.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

enum class Who { Player, Rival };

// One obstacle volume big enough to hold a racer with its ball, and one
// racer of the match standing still beside it until the test walks it in.
class ObstacleControllerTest : public test::PlayerRunnerFixture {
protected:
    // The volume is centred at (0, 1.5, 10) with size (8, 3, 8), so it reaches from z = 6 to z =
    // 14 and from y = 0 to y = 3. Exactly one of the two racer pointers is set here, and Racer,
    // Size and Fallen rely on that.
    void Build(ObstacleType type, Who who, float size) {
        BuildFloor();
        GameObject& obstacle = Make("Obstacle");
        obstacle.transform().SetPosition({0, 1.5f, 10});
        auto& volume = obstacle.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {8, 3, 8};
        obstacle.AddComponent<ObstacleController>().obstacleType = type;
        if (who == Who::Player) {
            player = &BuildPlayer(size, -20);
            player->TotalFillTime = 0;
            match->playerController = player;
        } else {
            rival = &test::BuildRivalRig(AI_Type::Green, size, -20);
            rival->TotalFillTime = 0;
            rival->_charController->SetEnabled(false);
            match->greenAI = rival;
        }
        Steps(2);
    }
    Behaviour& Racer() { return player ? static_cast<Behaviour&>(*player) : *rival; }
    float Size() { return player ? player->GetSnowBallSize() : rival->GetSnowBallSize(); }
    bool Fallen() { return player ? player->isAlreadyFallen() : rival->isAlreadyFallen(); }
    // In with capsule and ball; the step that reports the entry acts on nothing.
    void WalkIn() {
        // From z = 8 a ball of size 2 has its centre 1.2 + 1 ahead, at z = 10.2, well short of the
        // volume's far face at z = 14.
        Racer().transform().SetPosition({0, 1.1f, 8});
        Steps(1);
    }

    PlayerController* player = nullptr;
    AIController* rival = nullptr;
};

struct GrinderCase {
    const char* name;
    Who who;
    float before;
    int steps;
    float after;
};
void PrintTo(const GrinderCase& c, std::ostream* os) { *os << c.name; }

class GrinderTest : public ObstacleControllerTest, public ::testing::WithParamInterface<GrinderCase> {};

TEST_P(GrinderTest, PlanesTheBallByAStepsCutDownTo1_2) {
    const GrinderCase& c = GetParam();
    Build(ObstacleType::Grinder, c.who, c.before);
    WalkIn();
    // No cut may have happened yet, or the step counts of the cases would be off by one.
    ASSERT_FLOAT_EQ(Size(), c.before);
    Steps(c.steps);
    EXPECT_FLOAT_EQ(Size(), c.after);
    // Cut until 1.2 or less (the last cut may land a little below), then left alone.
    Steps(50);
    const float planed = Size();
    if (c.before > 1.2f) {
        // The last cut starts from just above 1.2 at the lowest, so it cannot land below 1.15; the
        // extra 1e-4 absorbs rounding from repeated subtraction.
        EXPECT_LE(planed, 1.2f);
        EXPECT_GT(planed, 1.2f - 0.05f - 1e-4f);
    } else {
        EXPECT_FLOAT_EQ(planed, c.before);
    }
    Steps(20);
    EXPECT_FLOAT_EQ(Size(), planed);
    EXPECT_FALSE(Fallen());
}

// The expected sizes follow from 0.05 a step: 2 less 4 cuts is 1.8, and 3 less 10 cuts is 2.5.
INSTANTIATE_TEST_SUITE_P(
    Balls, GrinderTest,
    ::testing::Values(GrinderCase{"1.25 is cut to 1.2 in one step", Who::Player, 1.25f, 1, 1.2f},
                      GrinderCase{"a rival's 1.25 too", Who::Rival, 1.25f, 1, 1.2f},
                      GrinderCase{"1.2 is left alone", Who::Player, 1.2f, 1, 1.2f},
                      GrinderCase{"a ball of 2 loses 0.05 a step however much of the racer is inside", Who::Player, 2,
                                  4, 1.8f},
                      GrinderCase{"a rival's ball of 3 too", Who::Rival, 3, 10, 2.5f},
                      GrinderCase{"a player without a ball is left alone", Who::Player, 0.3f, 1, 0.3f},
                      GrinderCase{"a rival without a ball is left alone", Who::Rival, 1, 1, 1}),
    test::NamedCase());

struct HammerCase {
    const char* name;
    Who who;
    float size;
    int falls;
};
void PrintTo(const HammerCase& c, std::ostream* os) { *os << c.name; }

class HammerTest : public ObstacleControllerTest, public ::testing::WithParamInterface<HammerCase> {};

TEST_P(HammerTest, KnocksARacerWithABallOverOnce) {
    const HammerCase& c = GetParam();
    Build(ObstacleType::Hammer, c.who, c.size);
    WalkIn();
    int falls = 0;
    bool was = Fallen();
    // Staying well past the fall's second, up and without a ball.
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        // Counts changes from standing to fallen, not steps spent lying, so one long fall gives 1
        // and a second fall after getting up would give 2.
        if (Fallen() && !was) ++falls;
        was = Fallen();
    }
    EXPECT_EQ(falls, c.falls);
}

INSTANTIATE_TEST_SUITE_P(Racers, HammerTest,
                         ::testing::Values(HammerCase{"player", Who::Player, 2, 1},
                                           HammerCase{"rival", Who::Rival, 2, 1},
                                           HammerCase{"a player without a ball", Who::Player, 0.3f, 0},
                                           HammerCase{"a rival without a ball", Who::Rival, 1, 0}),
                         test::NamedCase());

class InertObstacleTest : public ObstacleControllerTest, public ::testing::WithParamInterface<ObstacleType> {};

TEST_P(InertObstacleTest, DoesNothingToARacer) {
    // Size 2 is one the grinder cuts and the hammer knocks over, so an unchanged, standing racer
    // shows that the type itself is inert.
    Build(GetParam(), Who::Player, 2);
    WalkIn();
    Steps(20);
    EXPECT_FLOAT_EQ(Size(), 2);
    EXPECT_FALSE(Fallen());
}

INSTANTIATE_TEST_SUITE_P(Types, InertObstacleTest, ::testing::Values(ObstacleType::Cutter, ObstacleType::Spikes),
                         [](const auto& c) { return c.param == ObstacleType::Cutter ? "Cutter" : "Spikes"; });

}  // namespace
}  // namespace snowroll
