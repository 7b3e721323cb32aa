// The wanderers' container: target choice, the round of targets, the end of
// the match for its agents, the fading bodies and the blinking renderers.
#include <gtest/gtest.h>

#include <map>

#include "game/seek/SeekFixture.h"
#include "host/core/Random.h"
#include "host/render/MeshRenderer.h"
#include "support/CaseName.h"

namespace snowroll::test {
namespace {

using test::PrintTo;
using AgentContainerTest = SeekFixture;

// Each pick is passed back as the one to avoid. With two targets that leaves a single choice, so
// the 200 picks split into exactly 100 each, whichever comes first.
TEST_F(AgentContainerTest, ARandomTargetIsNeverTheOneGivenSoTwoTargetsAlternate) {
    Transform& a = Target({-5, 0, 0}).transform();
    Transform& b = Target({5, 0, 0}).transform();
    // A fixed seed makes the picks the same on every run.
    Random::InitState(3);
    const Transform* previous = nullptr;
    std::map<const Transform*, int> picks;
    for (int i = 0; i < 200; ++i) {
        const Transform* next = agents->GetRandomTarget(previous);
        ASSERT_NE(next, nullptr);
        if (previous) {
            EXPECT_NE(next, previous) << "pick " << i;
        }
        picks[next]++;
        previous = next;
    }
    EXPECT_EQ(picks[&a], 100);
    EXPECT_EQ(picks[&b], 100);
    // With no target to avoid, both come up.
    std::map<const Transform*, int> free;
    for (int i = 0; i < 200; ++i) free[agents->GetRandomTarget(nullptr)]++;
    // About 100 each are expected; 50 leaves wide room for chance while still catching a pick that
    // favours one target.
    EXPECT_GT(free[&a], 50);
    EXPECT_GT(free[&b], 50);
}

// The container's index is a counter shared by its agents: whoever needs a target takes the next
// one and moves it on.
TEST_F(AgentContainerTest, FreeAgentsGoRoundTheTargetsInTurnUntilFinished) {
    // Three targets: with two, two agents taking turns would keep to one each.
    const Vector3 t0{-6, 0, 0}, t1{6, 0, 0};
    Target(t0);
    Target(t1);
    Target({0, 0, 8});
    GameObject& first = Character("First", {0, 0, -4}, &agents->gameObject());
    GameObject& caught = Character("Caught", {0, 0, 0}, &agents->gameObject());
    GameObject& third = Character("Third", {0, 0, 4}, &agents->gameObject());
    // An active third child is what marks a character as caught.
    caught.GetChild(2)->SetActive(true);
    Frames(1);

    agents->SetContinuousMovement();
    EXPECT_EQ(AgentOf(first).destination(), t0);
    // The caught agent stands between the two in the container but uses up no turn, so the third
    // agent gets the second target and the index ends at 2.
    EXPECT_EQ(AgentOf(third).destination(), t1);
    EXPECT_FALSE(AgentOf(caught).hasPath());
    EXPECT_TRUE(BodyOf(first).GetBool("Walk"));
    EXPECT_FALSE(BodyOf(caught).GetBool("Walk"));
    EXPECT_EQ(agents->index, 2);

    // Near each target the agent is sent to the next in turn, for as long as it runs.
    int sentOn = 0;
    Vector3 firstGoing = t0, thirdGoing = t1;
    // Twelve seconds of frames. An agent counts as sent on whenever its destination differs from
    // the frame before.
    for (int frame = 0; frame < 12 * 60; ++frame) {
        Frames(1);
        sentOn += AgentOf(first).destination() != firstGoing;
        sentOn += AgentOf(third).destination() != thirdGoing;
        firstGoing = AgentOf(first).destination();
        thirdGoing = AgentOf(third).destination();
    }
    EXPECT_GE(sentOn, 4);
    // The first two targets moved the index to 2, and each new destination has to move it at least
    // once more.
    EXPECT_GE(agents->index, 2 + sentOn);
    EXPECT_EQ(AgentOf(caught).transform().position(), Vector3(0, 0, 0));

    agents->MakeFinished();
    EXPECT_TRUE(AgentOf(first).isStopped);
    EXPECT_TRUE(AgentOf(third).isStopped);
    // The caught agent was never set going, and finishing passes it over too.
    EXPECT_FALSE(AgentOf(caught).isStopped);
    EXPECT_FALSE(BodyOf(third).GetBool("Walk"));
    const Vector3 held = first.transform().position();
    RunFor(2);
    // The small allowance covers the agent coming to rest; one still walking for 2 s would go well
    // beyond it.
    EXPECT_LT(glm::distance(first.transform().position(), held), 0.3f);
}

TEST_F(AgentContainerTest, FadingHidesEveryBodyAfterThreeSeconds) {
    GameObject& a = Character("A", {0, 0, 0}, &agents->gameObject());
    GameObject& b = Character("B", {2, 0, 0}, &agents->gameObject());
    b.GetChild(2)->SetActive(true);  // caught ones fade too
    Frames(1);
    agents->MakeFade();
    // 2.9 s and then 3.1 s, one check on each side of the three seconds.
    RunFor(2.9);
    EXPECT_TRUE(BodyOf(a).enabled());
    RunFor(0.2);
    EXPECT_FALSE(BodyOf(a).enabled());
    EXPECT_FALSE(BodyOf(b).enabled());
}

// The time field is the least number of lights, each lasting a second, and a pass over the
// renderers is never cut short. Three over two renderers take two passes: 4 lights, 4 s, each
// renderer lit twice. Three over five take one pass: 5 lights, 5 s, each lit once. Zero times or
// no renderers end at once.
struct BlinkCase {
    const char* name;
    int renderers;
    int time;
    int litEach;    // how often each renderer is switched on
    float seconds;  // until the blinking is over
};

class BlinkingTest : public SeekFixture, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(BlinkingTest, LightsEachRendererInTurnAndAlwaysFinishesAPass) {
    const BlinkCase& c = GetParam();
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < c.renderers; ++i) {
        auto& r = Make(("Light" + std::to_string(i)).c_str(), &agents->gameObject()).AddComponent<MeshRenderer>();
        // All start dark, so each one found enabled later was lit by the blinking.
        r.SetEnabled(false);
        renderers.push_back(&r);
    }
    Frames(1);
    agents->StartBlinking(c.time);
    std::vector<int> lit(renderers.size(), 0);
    std::vector<bool> was(renderers.size(), false);
    const double start = world->clock().time;
    double over = start;
    // Watches for 2 s beyond the expected end, so that an extra pass would be counted.
    while (world->clock().time < start + c.seconds + 2) {
        int on = 0;
        for (size_t i = 0; i < renderers.size(); ++i) {
            const bool now = renderers[i]->enabled();
            // Only the change from dark to lit counts; a renderer that stays on over many frames
            // is one light.
            if (now && !was[i]) lit[i]++;
            was[i] = now;
            on += now;
        }
        EXPECT_LE(on, 1) << "one at a time";
        // Ends up as the last time a routine was still running, or stays at the start when none
        // ever ran, as with zero times.
        if (world->RunningRoutineCount() > 0) over = world->clock().time;
        Frames(1);
    }
    for (size_t i = 0; i < lit.size(); ++i) EXPECT_EQ(lit[i], c.litEach) << "renderer " << i;
    EXPECT_NEAR(over - start, c.seconds, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Counts, BlinkingTest,
                         ::testing::Values(BlinkCase{"three over five renderers", 5, 3, 1, 5},
                                           BlinkCase{"three over two renderers", 2, 3, 2, 4},
                                           BlinkCase{"zero times", 3, 0, 0, 0}, BlinkCase{"no renderers", 0, 2, 0, 0}),
                         NamedCase());

}  // namespace
}  // namespace snowroll::test
