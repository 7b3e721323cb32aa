/*
 * Stages contests between snowballs and checks which racers fall. Each racer carries a detector on
 * its ball holder, and a CollisionController in the scene supplies the rule that decides the
 * outcome. Racers are built apart, given a few steps so that their detectors find their
 * controllers, and then moved so that the balls overlap; physics reports the contact and the next
 * steps show who is down. Separate tests cover the binding itself, a racer's own colliders and a
 * detector that belongs to no racer.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "game/support/PlayerRunnerFixture.h"
#include "game/support/RivalRig.h"
#include "host/core/Log.h"
#include "stages/CollisionController.h"
#include "stages/SnowBallDetection.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

// Racers standing still with their detectors on their ball holders, as the
// gameplay scene has them, and the contest rule in the scene. A contest is
// staged by putting two balls on the same spot and letting physics report it.
class SnowBallDetectionTest : public test::PlayerRunnerFixture {
protected:
    void SetUp() override {
        PlayerRunnerFixture::SetUp();
        BuildFloor();
        Make("CollisionController").AddComponent<CollisionController>();
    }

    // With breakable false the player is protected: it stays up whatever the sizes, while its
    // opponent can still fall.
    PlayerController& Player(float size, bool breakable = true) {
        PlayerController& player = BuildPlayer(size, -20);
        player.TotalFillTime = 0;
        player.CanBreakable = breakable;
        player.SnowBall->AddComponent<SnowBallDetection>();
        match->playerController = &player;
        return player;
    }
    AIController& Rival(AI_Type colour, float size) {
        // The colour sets the starting place, 10 apart per colour, so that rivals of different
        // colours do not touch before a contest is staged. Two rivals of one colour would start on
        // top of each other.
        AIController& rival = test::BuildRivalRig(colour, size, 20 + 10 * static_cast<float>(colour));
        rival.TotalFillTime = 0;
        rival._charController->SetEnabled(false);
        rival.SnowBall->AddComponent<SnowBallDetection>();
        return rival;
    }
    // Where the centre of a racer standing at `at`, facing +z, has its ball.
    static Vector3 BallCentre(const Vector3& at, float size) {
        return at + Vector3(0, 0.5f * size, 1.2f + 0.5f * size);
    }
    // Puts the racer so that its ball's centre is at `centre`, facing +z.
    static void PutBallAt(Behaviour& racer, float size, const Vector3& centre) {
        // Inverts BallCentre: a ball of size 2 sits (0, 1, 2.2) from its racer, so a centre of (0,
        // 1.5, 10) puts the racer at (0, 0.5, 7.8). The size passed has to be the ball's real
        // size, or the centre will be off.
        racer.transform().SetPosition(centre - BallCentre(Vector3(0), size));
    }
};

struct PlayerContest {
    const char* name;
    float player, rival;
    bool breakable;
    bool playerFalls, rivalFalls;
};
void PrintTo(const PlayerContest& c, std::ostream* os) { *os << c.name; }

class PlayerContestTest : public SnowBallDetectionTest, public ::testing::WithParamInterface<PlayerContest> {};

TEST_P(PlayerContestTest, TheRacerWhoseBallIsNotStrictlyBiggerFalls) {
    const PlayerContest& c = GetParam();
    PlayerController& player = Player(c.player, c.breakable);
    AIController& rival = Rival(AI_Type::Blue, c.rival);
    // The detectors bind during these steps; the assertions after them make sure that nobody fell
    // before the contest.
    Steps(2);
    ASSERT_FALSE(player.isAlreadyFallen());
    ASSERT_FALSE(rival.isAlreadyFallen());
    PutBallAt(player, c.player, {0, 1.5f, 10});
    // The centres end up about 0.28 apart, far less than the two radii together, so the balls
    // overlap at every size used.
    PutBallAt(rival, c.rival, {0.2f, 1.5f, 10.2f});
    Steps(2);
    EXPECT_EQ(player.isAlreadyFallen(), c.playerFalls);
    EXPECT_EQ(rival.isAlreadyFallen(), c.rivalFalls);
}

// Each racer is judged on its own: it falls unless its ball is strictly bigger, which is why equal
// sizes take both down. Protection overrides this for the player and counts against the rival, so
// 1.9 protected beats 3.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PlayerContestTest,
    ::testing::Values(PlayerContest{"equal balls knock both over", 2, 2, true, true, true},
                      PlayerContest{"the smaller rival falls", 2, 1.9f, true, false, true},
                      PlayerContest{"the smaller player falls", 1.9f, 2, true, true, false},
                      PlayerContest{"a protected player stands and knocks a bigger rival over", 1.9f, 3, false, false,
                                    true},
                      PlayerContest{"a protected player stands at equal sizes", 2, 2, false, false, true},
                      PlayerContest{"a protected bigger player knocks the rival over", 3, 1.5f, false, false, true}),
    test::NamedCase());

struct RivalContest {
    const char* name;
    float blue, green;
    bool blueFalls, greenFalls;
};
void PrintTo(const RivalContest& c, std::ostream* os) { *os << c.name; }

class RivalContestTest : public SnowBallDetectionTest, public ::testing::WithParamInterface<RivalContest> {};

TEST_P(RivalContestTest, TwoRivalsMeet) {
    const RivalContest& c = GetParam();
    // The player stays at its starting place and takes no part in the contest.
    Player(1);
    AIController& blue = Rival(AI_Type::Blue, c.blue);
    AIController& green = Rival(AI_Type::Green, c.green);
    Steps(2);
    PutBallAt(blue, c.blue, {0, 1.5f, 10});
    PutBallAt(green, c.green, {-0.2f, 1.5f, 10.1f});
    Steps(2);
    EXPECT_EQ(blue.isAlreadyFallen(), c.blueFalls);
    EXPECT_EQ(green.isAlreadyFallen(), c.greenFalls);
}

// The smaller ball is tried on both sides, so the result cannot hang on which rival's detector
// reports first.
INSTANTIATE_TEST_SUITE_P(Sizes, RivalContestTest,
                         ::testing::Values(RivalContest{"only the smaller falls", 2, 3, true, false},
                                           RivalContest{"the other way round", 3.5f, 1.5f, false, true},
                                           RivalContest{"equal balls knock both over", 2.5f, 2.5f, true, true}),
                         test::NamedCase());

TEST_F(SnowBallDetectionTest, ADetectorBindsToTheControllerOnItsRoot) {
    PlayerController& player = Player(1);
    AIController& rival = Rival(AI_Type::Yellow, 2);
    Steps(1);
    // The detector sits on the ball holder, below the racer, yet it has to end up with the
    // controller found on the racer's root.
    const auto* own = player.SnowBall->GetComponent<SnowBallDetection>();
    EXPECT_EQ(own->controllerType, ControllerType::Player);
    EXPECT_EQ(own->playerController.Get(), &player);
    const auto* theirs = rival.SnowBall->GetComponent<SnowBallDetection>();
    EXPECT_EQ(theirs->controllerType, ControllerType::AI);
    EXPECT_EQ(theirs->aIController.Get(), &rival);
}

TEST_F(SnowBallDetectionTest, ADetectorNeverReactsToItsOwnRacer) {
    AIController& rival = Rival(AI_Type::Blue, 2);
    Steps(1);
    // The rule alone would knock a rival over by its own ball: equal sizes fall.
    auto* detector = rival.SnowBall->GetComponent<SnowBallDetection>();
    // The callbacks are called by hand, with the rival's own ball and then its own body, so the
    // test does not depend on physics reporting such a contact.
    detector->OnTriggerEnter(*rival.SnowBall->GetComponent<SphereCollider>());
    detector->OnTriggerEnter(*rival._charController);
    Steps(2);
    EXPECT_FALSE(rival.isAlreadyFallen());
}

TEST_F(SnowBallDetectionTest, ADetectorOnNoRacerIgnoresEveryContact) {
    // Capturing starts before the detector does, since the error is logged while it looks for its
    // racer.
    LogCapture log;
    AIController& rival = Rival(AI_Type::Blue, 1.5f);
    GameObject& crate = Make("Crate");
    crate.AddComponent<MovableBody>();
    auto& sphere = crate.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    auto& detector = crate.AddComponent<SnowBallDetection>();
    Steps(1);
    EXPECT_TRUE(log.ContainsError("SnowBallDetection on Crate"));
    // The type reads Player even though no player was found, so the type alone does not tell
    // whether a detector is bound; the empty reference does.
    EXPECT_EQ(detector.controllerType, ControllerType::Player);
    EXPECT_FALSE(detector.playerController);
    // Touching a rival's ball: the crate's detector has no racer to knock over,
    // and the rival's own detector finds no racer on the crate.
    crate.transform().SetPosition(BallCentre(rival.transform().position(), 1.5f));
    Steps(2);
    EXPECT_FALSE(rival.isAlreadyFallen());
}

}  // namespace
}  // namespace snowroll
