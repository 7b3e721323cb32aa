/*
 * Checks how a match of catches is decided, by the running count or by the time-out, and how
 * pickups fill the time bank. The catch tests call ObjectiveController directly, let the world run
 * past the failure wait, and read the outcome from the two end panels. The time bank tests place
 * pickups and tagged bodies in a world without a match and let physics do the rest: a body
 * overlapping a pickup makes it add its seconds to the bank's TotalTime.
 */
#include <string>
#include <vector>

#include "audio/Sounds.h"
#include "game/MatchFixture.h"
#include "host/core/Log.h"
#include "host/physics/Collider.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"
#include "objective/ObjectiveController.h"
#include "objective/Timer.h"
#include "objective/TimerController.h"

namespace snowroll {
namespace {

class CatchObjectiveTest : public test::MatchFixture {
protected:
    // The match is made first and given a frame to start, before the objective that reports to it
    // exists. The counts are set before the objective sees a tick.
    ObjectiveController& MakeObjective(int total, int toWin = 0) {
        MakeMatch();
        Frames(1);
        ObjectiveController& o = Make("Objective").AddComponent<ObjectiveController>();
        o.TotalCatches = total;
        o.CatchesToWin = toWin;
        return o;
    }
    // How the match ended once any failure's wait is over: "completed", "failed" or "".
    std::string Outcome() {
        // Moves the world on at every call, so a test that asks twice has run five seconds.
        RunFor(2.5);
        const bool completed = completionPanel->activeSelf(), failed = failurePanel->activeSelf();
        // Equals no expected outcome, so a match that shows both panels fails the test instead of
        // passing as completed.
        if (completed && failed) return "both";
        return completed ? "completed" : failed ? "failed" : "";
    }
};

TEST_F(CatchObjectiveTest, ReachingTheTotalCompletesButACountPastItNeverDoes) {
    ObjectiveController& o = MakeObjective(3);
    o.OnCaught();
    // A find counts as a catch too: the calls bring the count to 1, then 2, and the last OnCaught
    // makes it 3.
    o.OnFind();
    EXPECT_EQ(Outcome(), "");
    o.OnCaught();
    EXPECT_EQ(o.CurrentCatches, 3);
    EXPECT_EQ(Outcome(), "completed");
}

TEST_F(CatchObjectiveTest, CatchesAfterTheMainAgentWasCaughtPastTheTotalDoNotComplete) {
    ObjectiveController& o = MakeObjective(2);
    // Written straight into the field, which skips the completion that a catch reaching 2 would
    // bring. The main agent's capture then makes it 3 and the next catch 4; neither completes the
    // match, though both are past the total.
    o.CurrentCatches = 2;
    o.OnMainAgentCaught();
    EXPECT_EQ(o.CurrentCatches, 3);
    o.OnCaught();
    EXPECT_EQ(o.CurrentCatches, 4);
    EXPECT_FALSE(events.Contains("LevelComplete_1"));
    EXPECT_EQ(Outcome(), "failed");
    EXPECT_TRUE(events.Contains("LevelFailed_1"));
}

TEST_F(CatchObjectiveTest, AReleaseTakesACatchBack) {
    ObjectiveController& o = MakeObjective(2, 2);
    // The count goes 1, 0, 1, short of the 2 needed. If the release took nothing back, the second
    // catch would already complete the match.
    o.OnCaught();
    o.OnReleased();
    o.OnCaught();
    EXPECT_FALSE(o.HasCaughtEnough());
    EXPECT_EQ(Outcome(), "");
    o.OnCaught();
    EXPECT_TRUE(o.HasCaughtEnough());
    EXPECT_EQ(Outcome(), "completed");
}

TEST_F(CatchObjectiveTest, TimeOutFailsWithHalfTheTotalOrFewerAndCompletesAboveIt) {
    struct Case {
        int total, caught;
        const char* outcome;
    };
    // The count must be above half the total: 5 of 10 fails and 6 completes. For an odd total, 5
    // of 11 is under 5.5 and fails, while 6 completes. On a time-out a count past the total, 12 of
    // 10, still completes.
    const Case cases[] = {
        {10, 0, "failed"},
        {10, 5, "failed"},
        {10, 6, "completed"},
        {10, 10, "completed"},
        {3, 1, "failed"},
        {3, 2, "completed"},
        {1, 1, "completed"},
        {11, 5, "failed"},
        {11, 6, "completed"},
        {10, 12, "completed"},
        // Released below zero counts as no catch at all.
        {10, -1, "failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " to catch, " + std::to_string(c.caught) + " caught");
        // Each case ends its match, so the next one needs a new world and new panels.
        TearDown();
        SetUp();
        ObjectiveController& o = MakeObjective(c.total);
        o.CurrentCatches = c.caught;
        o.OnTimeOut();
        EXPECT_EQ(Outcome(), c.outcome);
    }
}

TEST_F(CatchObjectiveTest, WithoutAMatchControllerTheCountGoesOnAndTheLogSaysSo) {
    // MakeMatch is left out on purpose: the single catch reaches the total, but there is no
    // controller to tell.
    ObjectiveController& o = Make("Objective").AddComponent<ObjectiveController>();
    o.TotalCatches = 1;
    LogCapture log;
    o.OnCaught();
    o.OnTimeOut();
    EXPECT_EQ(o.CurrentCatches, 1);
    EXPECT_TRUE(log.ContainsError("no match controller"));
}

class TimeBankTest : public test::WorldFixture {
protected:
    void SetUp() override {
        // Comes before the world is set up, so that the preferences are already the in-memory ones
        // when the world starts.
        PlayerPrefs::OpenInMemory();
        WorldFixture::SetUp();
    }
    TimerController& MakeBank(int seconds) {
        TimerController& bank = Make("Timer").AddComponent<TimerController>();
        bank.TotalTime = seconds;
        return bank;
    }
    // A spinning pickup with its trigger, mesh and effect, standing at x.
    Timer& MakePickup(float x, int seconds = 5) {
        GameObject& pickup = Make("TimePickup");
        pickup.transform().SetPosition({x, 0, 0});
        pickup.AddComponent<BoxCollider>().isTrigger = true;
        Timer& timer = pickup.AddComponent<Timer>();
        timer.AdditionalTime = seconds;
        timer.Renderer = &Make("Mesh", &pickup).AddComponent<MeshRenderer>();
        timer.PS = &Make("Sparkle", &pickup).AddComponent<ParticleSystem>();
        return timer;
    }
    // The tag decides whether a pickup responds, so the same body can be a player, a controlled
    // agent or an outsider. With a radius of 0.5, a body at 0 stays well clear of a pickup at 10.
    GameObject& MakeBody(const char* tag, float x) {
        GameObject& body = Make(tag);
        body.SetTag(tag);
        body.transform().SetPosition({x, 0, 0});
        body.AddComponent<MovableBody>();
        body.AddComponent<SphereCollider>().radius = 0.5f;
        return body;
    }
};

TEST_F(TimeBankTest, TwoFiveSecondPickupsAddTenAndEachRingsTheCoinSound) {
    Sounds& sounds = Make("Sounds").AddComponent<Sounds>();
    TimerController& bank = MakeBank(30);
    Timer& first = MakePickup(0);
    Timer& second = MakePickup(10);
    GameObject& player = MakeBody("Player", 0);
    // Overlaps are reported by physics steps rather than frames; three frames leave time for one
    // to happen.
    Frames(3);
    player.transform().SetPosition({10, 0, 0});
    Frames(3);
    EXPECT_TRUE(first.Collected());
    EXPECT_TRUE(second.Collected());
    // 30 at the start, plus 5 from each of the two pickups.
    EXPECT_EQ(bank.TotalTime, 40);
    EXPECT_EQ(sounds.PlayCount("CoinCollectionSound"), 2);
}

TEST_F(TimeBankTest, APickupWorksOnceForPlayersAndControlledAgentsOnly) {
    TimerController& bank = MakeBank(0);
    Timer& pickup = MakePickup(0);
    // This body stays inside the pickup for the rest of the test, so the 5 seconds gained later
    // come from the agent alone.
    MakeBody("AI", 0);
    Frames(3);
    EXPECT_FALSE(pickup.Collected());
    EXPECT_EQ(bank.TotalTime, 0);

    GameObject& agent = MakeBody("ControlledAgent", 0);
    Frames(3);
    EXPECT_EQ(bank.TotalTime, 5);
    EXPECT_FALSE(pickup.Renderer->enabled());
    EXPECT_FALSE(pickup.GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(pickup.PS->isPlaying());
    // Leaving and coming back, or a player arriving, adds nothing more.
    agent.transform().SetPosition({20, 0, 0});
    Frames(3);
    agent.transform().SetPosition({0, 0, 0});
    MakeBody("Player", 0);
    Frames(3);
    EXPECT_EQ(bank.TotalTime, 5);

    // Half a second after the pickup its effect stops and is cleared.
    RunFor(0.6);
    EXPECT_FALSE(pickup.PS->isPlaying());
    EXPECT_EQ(pickup.PS->clearCount(), 1);
}

TEST_F(TimeBankTest, APickupSpinsFiveDegreesAFrameWhateverTheFrameLength) {
    Timer& pickup = MakePickup(0);
    // 18 frames at 5 degrees make 90, though the second nine last three times as long. A spin
    // measured in seconds would turn further in those.
    Frames(9, 1.0f / 60);
    Frames(9, 1.0f / 20);
    EXPECT_NEAR(math::ToEuler(pickup.transform().rotation()).y, 90, 1e-3);
}

TEST_F(TimeBankTest, TheCounterEndsAfterAFrameWithoutCountingAndTheResumeOfferAddsTen) {
    TimerController& bank = MakeBank(20);
    bank.StartTimer();
    EXPECT_TRUE(bank.IsCounting());
    // The counter stops by itself within these frames and takes nothing from the bank.
    Frames(2);
    EXPECT_FALSE(bank.IsCounting());
    EXPECT_EQ(bank.TotalTime, 20);

    // 20 + 7, then 10 from the resume, gives 37. The resume also starts the counting again, and as
    // no frame runs afterwards, it is StopTimer that ends it.
    bank.AddTime(7);
    bank.ResumingAfterWatchingAd();
    EXPECT_EQ(bank.TotalTime, 37);
    EXPECT_TRUE(bank.IsCounting());
    bank.StopTimer();
    EXPECT_FALSE(bank.IsCounting());
}

TEST_F(TimeBankTest, APickupWithoutATimeBankSaysSoAndStillGoes) {
    Timer& pickup = MakePickup(0);
    MakeBody("Player", 0);
    // Opened before the frames that bring the touch, since the missing bank is reported when the
    // pickup is taken.
    LogCapture log;
    Frames(3);
    EXPECT_TRUE(pickup.Collected());
    EXPECT_TRUE(log.ContainsError("no timer controller"));
}

}  // namespace
}  // namespace snowroll
