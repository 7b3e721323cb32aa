#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/support/PlayerRunnerFixture.h"
#include "game/support/RivalRig.h"
#include "host/analytics/Analytics.h"
#include "player/SmoothFollow.h"
#include "stages/CompletionStageController.h"

namespace snowroll {
namespace {

// A finish volume across the floor at z = 10, a player and rivals, the race
// camera, and a match controller in the world that runs the failure routine.
class FinishStageTest : public test::PlayerRunnerFixture {
protected:
    void SetUp() override {
        PlayerRunnerFixture::SetUp();
        GameObject& matchObject = Make("GameController");
        matchObject.SetActive(false);
        game = &matchObject.AddComponent<GameController>();
        // Never started, so it loads no level; its routines still run.
        game->SetEnabled(false);
        game->Levels.resize(11);
        game->GameMode = Mode::Play;
        matchObject.SetActive(true);
        GameController::Instance = game;
        BuildFloor();
        input = &BuildInput();
        follow = &Make("Main Camera").AddComponent<SmoothFollow>();
        follow->transform().SetPosition({0, 9, -12});
    }

    // The player, its ball mesh carrying the sphere the throw switches on.
    PlayerController& Player(float z, float ballSize = 2) {
        PlayerController& p = BuildPlayer(ballSize);
        p.transform().SetPosition({0, 0.1f, z});
        auto& sphere = p.SnowBallRenderer->gameObject().AddComponent<SphereCollider>();
        sphere.isTrigger = true;
        sphere.SetEnabled(false);
        game->playerController = &p;
        follow->target = &p.gameObject();
        return p;
    }
    AIController& Rival(AI_Type colour, float x, float z) {
        AIController& r = test::BuildRivalRig(colour, 2.5f, x, z);
        r.transform().SetPosition({x, 0.1f, z});
        return r;
    }
    // The volume reaches from z = 9 to 11; the spot is `spot` ahead of it.
    CompletionStageController& Finish(Vector3 spot = {0, 0.1f, 15}) {
        GameObject& volume = Make("Finish");
        volume.transform().SetPosition({0, 0, 10});
        auto& box = volume.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.center = {0, 1.5f, 0};
        box.size = {30, 3, 2};
        GameObject& target = Make("PlayerTarget", &volume);
        target.transform().SetPosition(spot);
        finish = &volume.AddComponent<CompletionStageController>();
        finish->PlayerTarget = &target;
        return *finish;
    }

    static bool Dancing(const AIController& r) { return r._animator->GetBool("Win"); }
    static bool Walking(const PlayerController& p) { return !p._charController->enabled(); }

    GameController* game = nullptr;
    InputController* input = nullptr;
    SmoothFollow* follow = nullptr;
    CompletionStageController* finish = nullptr;
    EventCapture events;
};

// Racers that enter together in one step, in the order they were made: the
// first contact decides, the others are later arrivals.
TEST_F(FinishStageTest, TheFirstRacerInDecidesAndLaterOnesAreOnlyMarkedArrived) {
    struct Case {
        const char* name;
        std::vector<std::string> together;  // "P" the player, "B"/"G" rivals, "X" an untagged body
        std::string winner;
    };
    const Case cases[] = {
        {"the player first", {"P", "B"}, "P"},
        {"a rival first", {"B", "P"}, "B"},
        {"two rivals", {"G", "B"}, "G"},
        {"an untagged body is no racer", {"X", "B", "P"}, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        events.Clear();
        PlayerController* player = nullptr;
        std::vector<std::pair<std::string, AIController*>> rivals;
        for (const std::string& who : c.together) {
            if (who == "P") player = &Player(10);
            if (who == "B") rivals.emplace_back(who, &Rival(AI_Type::Blue, 6, 10));
            if (who == "G") rivals.emplace_back(who, &Rival(AI_Type::Green, -6, 10));
            if (who == "X") {
                GameObject& crate = Make("Crate");
                crate.transform().SetPosition({-12, 1, 10});
                crate.AddComponent<MovableBody>();
                crate.AddComponent<BoxCollider>();
            }
        }
        Finish();
        Steps(1);
        ASSERT_TRUE(finish->isTriggered());
        EXPECT_TRUE(input->noInput);
        if (player) {
            EXPECT_EQ(Walking(*player), c.winner == "P");
        }
        for (const auto& [who, rival] : rivals) {
            SCOPED_TRACE(who);
            EXPECT_TRUE(rival->isAlreadyReached);
            const bool won = who == c.winner;
            EXPECT_EQ(Dancing(*rival), won);
            EXPECT_EQ(rival->GetSnowBallSize() > 1, !won) << "the winner drops its ball, the others keep theirs";
            if (won) {
                EXPECT_EQ(rival->inputController->DragDistance, 0);
                EXPECT_EQ(follow->target.Get(), &rival->gameObject());
                EXPECT_TRUE(follow->isMoving());
            }
        }
        // A rival's win fails the level after its dance; the player's completes it.
        RunFor(4.1);
        EXPECT_EQ(events.Contains("LevelFailed_1"), c.winner != "P");
        EXPECT_EQ(events.Contains("LevelComplete_1"), c.winner == "P");
    }
}

TEST_F(FinishStageTest, ThePlayerAfterARivalDoesNothingAndTheFailureStillFollows) {
    PlayerController& player = Player(0);
    AIController& rival = Rival(AI_Type::Blue, 6, 10);
    Finish();
    Steps(1);
    ASSERT_TRUE(Dancing(rival));
    const double won = world->clock().time;
    // The player walks in a second later.
    input->DragDistance = 1;
    StepUntil(won + 1);
    player.transform().SetPosition({0, 0.1f, 10});
    Steps(2);
    EXPECT_FALSE(Walking(player));
    EXPECT_TRUE(player.Name->enabled());
    StepUntil(won + 3.9);
    EXPECT_FALSE(events.Contains("LevelFailed_1"));
    StepUntil(won + 4.1);
    EXPECT_TRUE(events.Contains("LevelFailed_1"));
    EXPECT_EQ(game->GameMode, Mode::Play);
    StepUntil(won + 5.1);
    EXPECT_EQ(game->GameMode, Mode::Pause);
    EXPECT_FALSE(events.Contains("LevelComplete_1"));
}

// 5 units at 20 units per second and 50 steps per second: 0.4 a step, there
// with the 13th move. The first move comes with the contact and the next at
// the end of that same step, so the spot is reached in the 12th step.
TEST_F(FinishStageTest, TheWinnerWalksOntoTheSpotTurnsThrowsAndCompletesTheLevelThreeSecondsLater) {
    PlayerController& player = Player(10);
    const Vector3 start = player.transform().position();
    Finish(start + Vector3(0, 0, 5));
    SphereCollider& pushing = *player.SnowBall->GetComponent<SphereCollider>();
    SphereCollider& thrownSphere = *player.SnowBallRenderer->GetComponent<SphereCollider>();
    const float meshZ = player.SnowBallRenderer->transform().position().z;
    for (int step = 1; step <= 12; ++step) {
        Steps(1);
        EXPECT_NEAR(player.transform().position().z - start.z, std::min(5.0f, 0.4f * static_cast<float>(step + 1)),
                    1e-4)
            << "step " << step;
    }
    EXPECT_EQ(player.transform().position(), start + Vector3(0, 0, 5));
    EXPECT_TRUE(input->noInput);
    EXPECT_TRUE(Walking(player));
    EXPECT_FALSE(player.Name->enabled());
    EXPECT_TRUE(player._animator->GetBool("FastWalk"));
    EXPECT_FALSE(player.CanGenerateSnowBall);
    EXPECT_FALSE(pushing.enabled());
    EXPECT_TRUE(thrownSphere.enabled());
    EXPECT_FLOAT_EQ(thrownSphere.radius, 0.1f);
    EXPECT_NEAR(player.SnowBallRenderer->transform().position().z - meshZ, 5 + 0.8f, 1e-4);

    // Turned down the track a step later, then the camera onto the ball and the throw.
    Steps(1);
    EXPECT_NEAR(player.transform().forward().z, 1, 1e-5);
    EXPECT_FALSE(player._animator->GetBool("Win"));
    Steps(1);
    EXPECT_EQ(follow->target.Get(), player.SnowBall.Get());
    EXPECT_TRUE(player._animator->GetBool("Win"));
    const double thrown = world->clock().time;
    StepUntil(thrown + 2.9);
    EXPECT_FALSE(events.Contains("LevelComplete_1"));
    const float ballBefore = player.SnowBall->transform().position().z;
    StepUntil(thrown + 3.02);
    EXPECT_TRUE(events.Contains("LevelComplete_1"));
    EXPECT_EQ(game->GameMode, Mode::Pause);
    // The ball is still on its way while the completion shows.
    EXPECT_GT(ballBefore, start.z + 20);
    Steps(5);
    EXPECT_GT(player.SnowBall->transform().position().z, ballBefore);
}

}  // namespace
}  // namespace snowroll
