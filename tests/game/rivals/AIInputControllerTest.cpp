/*
 * Checks how a rival chooses where to go: wandering between stage points, leaving for its entry
 * point when its stay time runs out, and chasing the player in bursts. Tests usually build stage
 * records with Level, build a rival with Rival, start the navigation and run frames, then read
 * currentTarget, DragDistance, currentTime and OnStage. The rival's mover is off unless a test
 * turns it on, so arrival is staged by placing the rival on its target. Random point draws are
 * fixed by seeding just before the call that draws. The last test covers the level's own set-up of
 * a match with two rivals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/support/PlayerRunnerFixture.h"
#include "game/support/RivalRig.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "stages/CollisionController.h"

namespace snowroll {
namespace {

// A match in play with the player, the contest rule and one rival whose mover
// is switched off, so it stays where a test puts it while its navigation runs.
class AIInputControllerTest : public test::PlayerRunnerFixture {
protected:
    void SetUp() override {
        PlayerRunnerFixture::SetUp();
        BuildFloor();
        Make("CollisionController").AddComponent<CollisionController>();
        player = &BuildPlayer(1, 0);
        // The match holds the reference to the player, whose size, position and fallen state
        // decide whether a rival may chase.
        match->playerController = player;
    }

    // Replaces the rival member on each call, so ReachTarget and PlaceRival move the rival built
    // last.
    AIInputController& Rival(AI_Type colour = AI_Type::Blue, float ballSize = 1.5f, Vector3 at = {0, 0, 10}) {
        rival = &test::BuildRivalRig(colour, ballSize, at.x, at.z);
        rival->_charController->SetEnabled(false);
        return *rival->inputController;
    }
    // Builds one record per plan in the given order, so a plan's place in the list is its stage
    // number.
    AIEnvironmentData& Level(const std::vector<test::StagePlan>& plans) {
        std::vector<Data> records;
        for (const test::StagePlan& plan : plans) records.push_back(test::BuildStageRig(plan));
        return Level(std::move(records));
    }
    AIEnvironmentData& Level(std::vector<Data> records) {
        GameObject& object = Make("AIEnvironmentData");
        // The object is inactive while the component is added and filled, and is switched on last,
        // so the component wakes with its records already in place.
        object.SetActive(false);
        AIEnvironmentData& level = object.AddComponent<AIEnvironmentData>();
        level.EnvironmentData = std::move(records);
        object.SetActive(true);
        return level;
    }
    static GameObject* PointOf(const AIEnvironmentData& level, int stage, int point) {
        return level.EnvironmentData[static_cast<size_t>(stage)].Points->GetChild(point);
    }
    // Puts the rival on its target and runs one frame, in which it picks the next.
    void ReachTarget(AIInputController& navigation) {
        // The target must be set, as it is used unchecked. Only x and z are taken from it; the
        // height is a fixed 1.1.
        const Vector3 at = navigation.currentTarget->transform().position();
        rival->transform().SetPosition({at.x, 1.1f, at.z});
        Frames(1);
    }
    void PlaceRival(Vector3 at) { rival->transform().SetPosition(at); }
    // A seed whose first draw from [0, n) is `index`.
    static uint32_t SeedDrawing(int n, int index) {
        for (uint32_t seed = 1;; ++seed) {
            Random::InitState(seed);
            if (Random::Range(0, n) == index) {
                // The trial draw used up the first number, so the generator is seeded again to
                // make the next caller receive it.
                Random::InitState(seed);
                return seed;
            }
        }
    }
    bool Chasing(const AIInputController& navigation) const {
        return navigation.currentTarget.Get() == &player->gameObject();
    }

    PlayerController* player = nullptr;
    AIController* rival = nullptr;
};

// Indices 0 to 3 in this order, two points at z = 10 and two at z = 20. Index 3 is the last one,
// where a repeated draw steps down instead of up.
const test::StagePlan kFourPoints{{{-6, 0, 10}, {6, 0, 10}, {-6, 0, 20}, {6, 0, 20}}};

TEST_F(AIInputControllerTest, OnAStageOfTwoPointsTheRivalAlternatesBetweenThem) {
    AIEnvironmentData& level = Level({test::StagePlan{{{-5, 0, 10}, {5, 0, 10}}}});
    AIInputController& navigation = Rival();
    // The stay time is at least half the fill time, here 50 s, so the rival does not leave for its
    // entry point during these frames.
    rival->TotalFillTime = 100;
    navigation.StagedAIInitialization();
    std::vector<int> visited;
    for (int i = 0; i < 10; ++i) {
        visited.push_back(navigation.point());
        EXPECT_EQ(navigation.currentTarget.Get(), PointOf(level, 0, navigation.point()));
        ReachTarget(navigation);
    }
    // With two points a repeat at 0 moves up to 1 and a repeat at 1, the last index, moves down to
    // 0. Whatever is drawn, the next point is the other one.
    for (size_t i = 1; i < visited.size(); ++i) EXPECT_NE(visited[i], visited[i - 1]) << i;
}

// The cases form a chain, each starting from the point the one before chose. From 0, a draw of 3
// gives 3; 3 again is the last index and gives 2; 2 again gives 3; 0 gives 0; 0 again gives 1; 1
// again gives 2. Reordering them changes the expected results.
TEST_F(AIInputControllerTest, ARepeatedDrawMovesUpOneOrDownOneAtTheLastIndex) {
    AIEnvironmentData& level = Level({kFourPoints});
    AIInputController& navigation = Rival();
    struct Case {
        int draw, chosen;
    };
    // The first point remembered is 0.
    for (const Case& c : {Case{3, 3}, Case{3, 2}, Case{2, 3}, Case{0, 0}, Case{0, 1}, Case{1, 2}}) {
        SeedDrawing(4, c.draw);
        navigation.OnBackToStage();
        EXPECT_EQ(navigation.point(), c.chosen) << "draw " << c.draw;
        EXPECT_EQ(navigation.currentTarget.Get(), PointOf(level, 0, c.chosen));
    }
}

TEST_F(AIInputControllerTest, TheLastPointIsRememberedOnTheNextStage) {
    AIEnvironmentData& level = Level({kFourPoints, kFourPoints});
    AIInputController& navigation = Rival();
    SeedDrawing(4, 2);
    navigation.StagedAIInitialization();
    ASSERT_EQ(navigation.point(), 2);
    // The same draw of 2 on the next stage counts as a repeat of the point used on the stage
    // before, so it gives 3. If the memory were reset, it would give 2.
    SeedDrawing(4, 2);
    navigation.OnReachingToNextStage();
    EXPECT_EQ(navigation.stage(), 1);
    EXPECT_EQ(navigation.point(), 3);
    EXPECT_EQ(navigation.currentTarget.Get(), PointOf(level, 1, 3));

    // Past the last stage nothing changes.
    const float stay = navigation.currentTime;
    navigation.OnReachingToNextStage();
    // The stage number still moves on to 2, one past the records 0 and 1. Only the target and the
    // stay time are kept.
    EXPECT_EQ(navigation.stage(), 2);
    EXPECT_EQ(navigation.currentTarget.Get(), PointOf(level, 1, 3));
    EXPECT_EQ(navigation.currentTime, stay);
}

// The only index, 0, is both a repeat and the last one, so stepping down would lead to -1. The
// rival must get point 0 again, and without an error being logged.
TEST_F(AIInputControllerTest, AStageOfOnePointSendsTheRivalBackToIt) {
    AIEnvironmentData& level = Level({test::StagePlan{{{4, 0, 12}}}});
    AIInputController& navigation = Rival();
    rival->TotalFillTime = 100;
    LogCapture log;
    navigation.StagedAIInitialization();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(navigation.currentTarget.Get(), PointOf(level, 0, 0)) << i;
        EXPECT_EQ(navigation.point(), 0);
        ReachTarget(navigation);
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

// One way for the stage data to be incomplete, with the text its error must contain. A null
// records pointer means that no level object is built.
struct MissingCase {
    const char* name;
    // The level's stage records; none at all when there is no level data.
    std::vector<Data> (*records)();
    const char* error;
};

class MissingStageDataTest : public AIInputControllerTest, public ::testing::WithParamInterface<MissingCase> {};

// The target is checked after the start call, after frames away from it and after reaching it.
// Over all of these only one error may be logged, so the report must not repeat each frame.
TEST_P(MissingStageDataTest, KeepsTheTargetAndSaysSoOnce) {
    const MissingCase& c = GetParam();
    if (c.records) Level(c.records());
    AIInputController& navigation = Rival();
    rival->TotalFillTime = 100;
    GameObject& kept = Make("Kept");
    kept.transform().SetPosition({3, 0, 14});
    navigation.currentTarget = &kept;
    LogCapture log;
    navigation.StagedAIInitialization();
    Frames(5);
    ReachTarget(navigation);
    Frames(5);
    EXPECT_EQ(navigation.currentTarget.Get(), &kept);
    EXPECT_EQ(log.ErrorCount(), 1);
    // On failure the first captured line is printed, so the actual message can be compared with
    // the expected one.
    EXPECT_TRUE(log.ContainsError(c.error)) << (log.Lines().empty() ? "" : log.Lines().front().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingStageDataTest,
    ::testing::Values(MissingCase{"NoWanderPoints",
                                  [] { return std::vector<Data>{test::BuildStageRig(test::StagePlan{{}})}; },
                                  "stage 0: no wander points"},
                      MissingCase{"NoPointsObject",
                                  [] {
                                      // The stage is otherwise complete; only the object holding
                                      // the points is gone. It must be reported in the same way as
                                      // an object with no points in it.
                                      Data record = test::BuildStageRig(kFourPoints);
                                      record.Points = nullptr;
                                      return std::vector<Data>{record};
                                  },
                                  "stage 0: no wander points"},
                      MissingCase{"NoLevelData", nullptr, "no rival stage data"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AIInputControllerTest, AWanderingRivalPastTheLastStageRecordKeepsItsTarget) {
    AIEnvironmentData& level = Level({kFourPoints});
    AIInputController& navigation = Rival();
    rival->TotalFillTime = 100;
    navigation.StagedAIInitialization();
    GameObject* target = navigation.currentTarget.Get();
    // Moves to stage 1 while the only record is stage 0. The log capture starts after this call,
    // so the error counted below comes from the frames in which the rival reaches its target and
    // looks for another.
    navigation.OnReachingToNextStage();
    LogCapture log;
    ReachTarget(navigation);
    Frames(5);
    EXPECT_EQ(navigation.currentTarget.Get(), target);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.ContainsError("stage 1: no stage record"));
    EXPECT_EQ(level.EnvironmentData.size(), 1u);
}

TEST_F(AIInputControllerTest, ARivalWithNoTargetPicksAPointOrElseStands) {
    // A match that starts in play, without the start button: the first frame picks a point.
    AIEnvironmentData& level = Level({kFourPoints});
    AIInputController& navigation = Rival();
    // The mover is on here, because the last part checks that the rival stands still, which would
    // prove nothing if it could not move.
    rival->_charController->SetEnabled(true);
    Frames(1);
    ASSERT_TRUE(navigation.currentTarget);
    EXPECT_EQ(navigation.currentTarget.Get(), PointOf(level, 0, navigation.point()));
    EXPECT_EQ(navigation.DragDistance, 1);
    EXPECT_GE(navigation.currentTime, 2.5f);

    // The point goes away: another is picked.
    GameObject* gone = navigation.currentTarget.Get();
    // A destroyed target must read as no target. The rival then picks again, and the old pointer
    // is only compared with the new one, not used.
    GameObject::Destroy(gone);
    Frames(2);
    ASSERT_TRUE(navigation.currentTarget);
    EXPECT_NE(navigation.currentTarget.Get(), gone);

    // A stage with nowhere to go: the rival stands where it is.
    LogCapture log;
    // The level is swapped for one whose stage has no points, and a frame runs so that the new
    // data is in place before the target is cleared.
    GameObject::Destroy(&level.gameObject());
    Level({test::StagePlan{{}}});
    Frames(1);
    navigation.currentTarget = nullptr;
    Frames(1);
    const Vector3 before = rival->transform().position();
    RunFor(1, kStep);
    EXPECT_FALSE(navigation.currentTarget);
    EXPECT_EQ(navigation.DragDistance, 0);
    const Vector3 after = rival->transform().position();
    // Only the horizontal distance is compared, since the mover is on and the rival's height may
    // still settle.
    EXPECT_NEAR(glm::distance(Vector2(after.x, after.z), Vector2(before.x, before.z)), 0, 1e-4);
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(AIInputControllerTest, SetStraightAngleClearsTheTargetAndTheRivalWalksStraightOn) {
    Level({kFourPoints});
    AIInputController& navigation = Rival();
    navigation.StagedAIInitialization();
    // The angle is a heading about the vertical axis: 180 faces -z and 0 faces +z. Zero comes last
    // so that the walk below runs towards +z.
    for (float angle : {180.0f, 0.0f}) {
        navigation.SetStraightAngle(angle);
        EXPECT_FALSE(navigation.currentTarget);
        EXPECT_NEAR(navigation.transform().forward().z, angle == 0 ? 1 : -1, 1e-5);
    }
    rival->_charController->SetEnabled(true);
    const Vector3 before = rival->transform().position();
    RunFor(1, kStep);
    // The stage has points, yet none is picked during a whole second. After SetStraightAngle a
    // missing target means walking straight on, unlike a rival that simply has no target and picks
    // a point.
    EXPECT_FALSE(navigation.currentTarget);
    EXPECT_EQ(navigation.DragDistance, 1);
    EXPECT_NEAR(rival->transform().position().z - before.z, 5, 0.3f);
    EXPECT_NEAR(rival->transform().position().x, before.x, 1e-3);

    // The lift's stop holds until the next frame update.
    navigation.SetDrag(0);
    EXPECT_EQ(navigation.DragDistance, 0);
    Frames(1);
    EXPECT_EQ(navigation.DragDistance, 1);
}

// With a fill time of 5 the stay time lies between 2.5 and 5. The outer 0.1 at either end is 4% of
// that range, so with even draws 300 calls would miss one end with a chance of about 0.96 to the
// power 300, roughly 5 in a million.
TEST_F(AIInputControllerTest, TheStayTimeIsDrawnBetweenHalfAndAllOfTheFillTime) {
    Level({kFourPoints});
    AIInputController& navigation = Rival();
    rival->TotalFillTime = 5;
    float lowest = 10, highest = 0;
    for (int i = 0; i < 300; ++i) {
        navigation.OnBackToStage();
        lowest = std::min(lowest, navigation.currentTime);
        highest = std::max(highest, navigation.currentTime);
    }
    EXPECT_GE(lowest, 2.5f);
    EXPECT_LT(lowest, 2.6f);
    EXPECT_LE(highest, 5.0f);
    EXPECT_GT(highest, 4.9f);
}

struct EntryCase {
    AI_Type colour;
    const char* entry;
};

class EntryPointTest : public AIInputControllerTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryPointTest, WhenTheStayTimeRunsOutTheRivalHeadsForItsOwnEntryPoint) {
    const EntryCase& c = GetParam();
    Level({kFourPoints});
    AIInputController& navigation = Rival(c.colour);
    // A distinct value, so that finding it in the rival's targetViewAngle shows it was handed over
    // when the rival left the stage.
    navigation.ViewAngle = 30;
    rival->TotalFillTime = 1;
    navigation.StagedAIInitialization();
    const float stay = navigation.currentTime;
    // Stops 0.05 s short of the drawn stay time, then goes 0.05 s past it, so the switch must fall
    // within that tenth of a second. With a fill time of 1 the stay is between 0.5 and 1 s.
    RunFor(stay - 0.05);
    EXPECT_TRUE(navigation.OnStage);
    RunFor(0.1);
    EXPECT_FALSE(navigation.OnStage);
    ASSERT_TRUE(navigation.currentTarget);
    EXPECT_EQ(navigation.currentTarget->name(), c.entry);
    EXPECT_EQ(rival->targetViewAngle, 30);
    // Reaching it changes nothing more: the connector takes over from there.
    ReachTarget(navigation);
    EXPECT_EQ(navigation.currentTarget->name(), c.entry);
}

INSTANTIATE_TEST_SUITE_P(Colours, EntryPointTest,
                         ::testing::Values(EntryCase{AI_Type::Blue, "BlueEntry"},
                                           EntryCase{AI_Type::Green, "GreenEntry"},
                                           EntryCase{AI_Type::Yellow, "YellowEntry"}),
                         [](const auto& testCase) { return std::string(testCase.param.entry); });

TEST_F(AIInputControllerTest, AStageWithoutTheColoursEntryPointKeepsTheRivalWandering) {
    Data record = test::BuildStageRig(kFourPoints);
    // Only this rival's colour lacks an entry point; the record keeps its wander points, so there
    // is still somewhere to go.
    record.GreenEntryPoint = nullptr;
    Level(std::vector<Data>{record});
    AIInputController& navigation = Rival(AI_Type::Green);
    rival->TotalFillTime = 1;
    navigation.StagedAIInitialization();
    LogCapture log;
    // Two seconds is longer than the longest possible stay of 1 s, so the time has surely run out.
    // The rival stays on the stage, and the error is logged once although many frames follow.
    RunFor(2);
    EXPECT_TRUE(navigation.OnStage);
    ReachTarget(navigation);
    EXPECT_TRUE(navigation.OnStage);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.ContainsError("stage 0: no entry point for this rival's colour"));
}

// The rival's ball size relative to the player's, which the test sets to 2, and the horizontal
// distance between the two. An offset of 0.01 gives the rival 2.01.
struct ChaseCase {
    const char* name;
    float sizeOverPlayer;
    float distance;
    bool chases;
};

class ChaseWindowTest : public AIInputControllerTest, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(ChaseWindowTest, OnlyAStrictlyBiggerBallChasesAndOnlyFromTwoToTheInteractionDistance) {
    const ChaseCase& c = GetParam();
    Level({kFourPoints});
    player->SnowBall->transform().SetLocalScale(Vector3(2));
    AIInputController& navigation = Rival(AI_Type::Blue, 2 + c.sizeOverPlayer);
    navigation.StagedAIInitialization();
    // Along the diagonal and a little higher: only the horizontal distance counts.
    const Vector3 playerAt = player->transform().position();
    // Splits the distance equally over x and z. At 3.1 each side is only about 2.19, so a check
    // made per axis would wrongly allow the chase.
    const float side = c.distance / std::sqrt(2.0f);
    // The extra height of 0.7 would change results if it counted: 2.99 would become about 3.07 and
    // miss the window, and 1.9 would become about 2.02 and fall inside it.
    PlaceRival(playerAt + Vector3(side, 0.7f, side));
    Frames(1);
    EXPECT_EQ(Chasing(navigation), c.chases);
}

// The cases come close to 2 and 3 on both sides but do not sit on them, so they do not settle
// whether the limits themselves belong to the window.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChaseWindowTest,
    ::testing::Values(ChaseCase{"EqualBalls", 0, 2.5f, false}, ChaseCase{"SmallerBall", -0.01f, 2.5f, false},
                      ChaseCase{"Inside", 0.01f, 2.5f, true}, ChaseCase{"JustAboveTwo", 0.01f, 2.01f, true},
                      ChaseCase{"BelowTwo", 0.01f, 1.9f, false}, ChaseCase{"JustBelowThree", 0.01f, 2.99f, true},
                      ChaseCase{"AboveThree", 0.01f, 3.1f, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AIInputControllerTest, NoChaseWhileEitherRacerIsOnAConnectorOrThePlayerLiesFallen) {
    Level({kFourPoints});
    AIInputController& navigation = Rival(AI_Type::Blue, 3);
    navigation.StagedAIInitialization();
    // Size 3 against 1 at a distance of 2.5 meets the size and distance rules, so only the
    // condition set in each case can hold the chase back.
    PlaceRival(player->transform().position() + Vector3(2.5f, 0, 0));
    struct Case {
        const char* name;
        Position playerPosition, rivalPosition;
        bool fallen;
    };
    for (const Case& c : {Case{"player on a connector", Position::OnConnector, Position::OnStage, false},
                          Case{"rival on a connector", Position::OnStage, Position::OnConnector, false},
                          Case{"player fallen", Position::OnStage, Position::OnStage, true}}) {
        match->playerPosition = c.playerPosition;
        rival->AIPosition = c.rivalPosition;
        player->_animator->SetBool("Fall", c.fallen);
        Frames(3);
        EXPECT_FALSE(Chasing(navigation)) << c.name;
        // A blocked chase must not start the pause either. Otherwise the rival could not begin
        // chasing on the first free frame, as the end of this test expects.
        EXPECT_FALSE(navigation.followTimeOut) << c.name;
    }
    match->playerPosition = Position::OnStage;
    rival->AIPosition = Position::OnStage;
    player->_animator->SetBool("Fall", false);
    Frames(1);
    EXPECT_TRUE(Chasing(navigation));
}

TEST_F(AIInputControllerTest, AChasePauseCutShortBySwitchingTheRivalOffDoesNotLastForever) {
    Level({kFourPoints});
    AIInputController& navigation = Rival(AI_Type::Blue, 3);
    // A fill time of 40 means a stay of at least 20 s, so the rival cannot leave the stage within
    // the five seconds below.
    rival->TotalFillTime = 40;
    navigation.StagedAIInitialization();
    PlaceRival(player->transform().position() + Vector3(2.5f, 0, 0));
    Frames(1);
    ASSERT_TRUE(navigation.followTimeOut);
    rival->gameObject().SetActive(false);
    RunFor(5);
    rival->gameObject().SetActive(true);
    // Checked before any frame runs: switching the rival off cuts the timed wait short, so the
    // flag has to be cleared by the switching itself. If it stayed set, no wait would be left to
    // clear it and the rival would not chase again.
    EXPECT_FALSE(navigation.followTimeOut);
    Frames(1);
    EXPECT_TRUE(Chasing(navigation));
}

TEST_F(AIInputControllerTest, ChasesComeInRationedBurstsAndTheStayTimeStandsStillMeanwhile) {
    Level({kFourPoints});
    AIInputController& navigation = Rival(AI_Type::Blue, 3);
    rival->TotalFillTime = 40;
    navigation.StagedAIInitialization();
    PlaceRival(player->transform().position() + Vector3(2.5f, 0, 0));

    // Frame by frame for 8.5 s: when is the player the target, and does the stay time run then?
    const double start = world->clock().time;
    std::vector<std::pair<double, double>> bursts;  // [from, to] of each run of chase frames
    bool wasChasing = false;
    float stayBefore = navigation.currentTime;
    while (world->clock().time - start < 8.5) {
        Frames(1);
        const double t = world->clock().time - start;
        const bool chasing = Chasing(navigation);
        if (chasing && !wasChasing) bursts.push_back({t, t});
        if (chasing) bursts.back().second = t;
        // Only frames that follow another chase frame are compared. The first frame of a burst is
        // left out, as is the frame after it ends, where the stay time must already be running
        // down again.
        if (chasing && wasChasing) {
            EXPECT_EQ(navigation.currentTime, stayBefore) << t;
        }
        if (!chasing && wasChasing) {
            EXPECT_LT(navigation.currentTime, stayBefore) << t;
        }
        wasChasing = chasing;
        stayBefore = navigation.currentTime;
    }
    // One frame of chase starts a pause of 2 s, then 2 s of chase; the frame that
    // ends them starts the next pause, so the cycle repeats every 4 s.
    // Each wait ends on the first frame after its time, so every cycle runs a frame or two long.
    const double frame = 1.0 / 60;
    ASSERT_EQ(bursts.size(), 3u);
    // Start and end of each burst in seconds after the first frame. The window of 8.5 s holds the
    // burst of a single frame at 0 and the full ones at 2 to 4 and 6 to 8; the next would begin at
    // about 10.
    const double expected[][2] = {{0, 0}, {2, 4}, {6, 8}};
    for (size_t i = 0; i < bursts.size(); ++i) {
        EXPECT_NEAR(bursts[i].first, frame + expected[i][0], 4 * frame) << i;
        EXPECT_NEAR(bursts[i].second, frame + expected[i][1], 4 * frame) << i;
    }
    // Equal start and end mean that the first burst lasts exactly one frame. The tolerance above
    // would also let through a burst of a few frames.
    EXPECT_EQ(bursts[0].first, bursts[0].second);
    EXPECT_TRUE(navigation.OnStage);
}

TEST_F(AIInputControllerTest, AKnockedOverRivalKeepsItsTargetAndWalksOnAfterwards) {
    Level({kFourPoints});
    // Starts at z = -6, about 17 units from the nearest point, so in the short time it walks here
    // the rival does not arrive and pick another target.
    AIInputController& navigation = Rival(AI_Type::Blue, 1.5f, {0, 0, -6});
    rival->TotalFillTime = 40;
    rival->_charController->SetEnabled(true);
    navigation.StagedAIInitialization();
    RunFor(0.5, kStep);
    GameObject* target = navigation.currentTarget.Get();
    rival->MakeFall();
    Frames(1, kStep);
    // The navigation itself drops the walk command while the rival is down, and gives it back once
    // the rival is up.
    EXPECT_EQ(navigation.DragDistance, 0);
    const float stay = navigation.currentTime;
    const Vector3 lying = rival->transform().position();
    // Still within the one second of the fall: target, stay time and position must not change. The
    // 0.2 s that follow pass the end of that second.
    RunFor(0.9, kStep);
    EXPECT_EQ(navigation.currentTarget.Get(), target);
    EXPECT_EQ(navigation.currentTime, stay);
    EXPECT_NEAR(glm::distance(rival->transform().position(), lying), 0, 1e-3);

    RunFor(0.2, kStep);
    EXPECT_EQ(navigation.DragDistance, 1);
    const Vector3 to = target->transform().position();
    const float before = glm::distance(Vector2(lying.x, lying.z), Vector2(to.x, to.z));
    RunFor(0.5, kStep);
    const Vector3 now = rival->transform().position();
    EXPECT_EQ(navigation.currentTarget.Get(), target);
    // Getting more than 1 unit nearer in half a second shows that it walks on to the target it had
    // before the fall, not merely that it moves.
    EXPECT_LT(glm::distance(Vector2(now.x, now.z), Vector2(to.x, to.z)), before - 1);
}

TEST_F(AIInputControllerTest, APausedMatchLeavesTheNavigationAsItIs) {
    Level({kFourPoints});
    AIInputController& navigation = Rival();
    navigation.StagedAIInitialization();
    Frames(1);
    match->GameMode = Mode::Pause;
    // The navigation sets 0 or 1 in the other tests, so a value of 0.5 shows up any write made
    // during the pause.
    navigation.DragDistance = 0.5f;
    const float stay = navigation.currentTime;
    ReachTarget(navigation);
    Frames(10);
    EXPECT_EQ(navigation.DragDistance, 0.5f);
    EXPECT_EQ(navigation.currentTime, stay);
}

// The level's tuning with two rivals, on racers as the scene builds them.
TEST_F(AIInputControllerTest, WithTwoRivalsYellowLeavesAndTheOthersLineUpAndSetOffAlone) {
    // The starting x positions differ from the line-up places, while z is already final: the
    // set-up should move blue from 4 to 10, green from -4 to -10 and the player from -2 to 0, and
    // leave z alone.
    AIController& blue = test::BuildRivalRig(AI_Type::Blue, 1, 4, 2);
    AIController& green = test::BuildRivalRig(AI_Type::Green, 1, -4, 2);
    AIController& yellow = test::BuildRivalRig(AI_Type::Yellow, 1, 8, 2);
    match->blueAI = &blue;
    match->greenAI = &green;
    match->YellowAI = &yellow;
    player->transform().SetPosition({-2, 1.1f, -3});
    // Paused until the start, as the gameplay scene is.
    match->GameMode = Mode::Pause;
    Steps(5);
    GameObject& object = Make("AIEnvironmentData");
    object.SetActive(false);
    AIEnvironmentData& level = object.AddComponent<AIEnvironmentData>();
    level.EnemySpeed = 6;
    level.FillSpeed = 8;
    // Two rivals are wanted out of three, so yellow is switched off and its reference in the match
    // is cleared. Code that runs after this has to accept an empty YellowAI.
    level.TotalNumberOfEnemies = 2;
    level.EnvironmentData = {test::BuildStageRig(kFourPoints)};
    object.SetActive(true);
    Steps(10);

    EXPECT_FALSE(yellow.gameObject().activeSelf());
    EXPECT_FALSE(match->YellowAI);
    struct Case {
        const char* name;
        Transform* racer;
        float x, z;
        TrailRenderer* trail;
    };
    for (const Case& c : {Case{"blue", &blue.transform(), 10, 2, blue.trailRenderer.Get()},
                          Case{"player", &player->transform(), 0, -3, player->trailRenderer.Get()},
                          Case{"green", &green.transform(), -10, 2, green.trailRenderer.Get()}}) {
        EXPECT_NEAR(c.racer->position().x, c.x, 1e-4) << c.name;
        EXPECT_NEAR(c.racer->position().z, c.z, 1e-4) << c.name;
        // One clear for each trail, so the sideways jump to the line-up is not left behind as a
        // streak.
        EXPECT_EQ(c.trail->clearCount(), 1) << c.name;
    }
    for (AIController* racing : {&blue, &green}) {
        EXPECT_EQ(racing->Speed, 6);
        EXPECT_EQ(racing->TotalFillTime, 8);
        // The level's speed must reach the speed in use as well as the stored Speed, or the rival
        // would go on walking at its old pace.
        EXPECT_EQ(racing->currentMoveSpeed(), 6);
    }

    // The rivals get their first targets from the start call, with no frame run in between. Yellow
    // was taken out of the match and gets none.
    match->OnGameStart();
    EXPECT_TRUE(blue.inputController->currentTarget);
    EXPECT_TRUE(green.inputController->currentTarget);
    EXPECT_FALSE(yellow.inputController->currentTarget);
}

}  // namespace
}  // namespace snowroll
