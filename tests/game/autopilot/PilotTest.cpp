/*
 * Checks the direction the autopilot walks in. Each test lays out a course of stages, exits and
 * obstacles, describes where the racer stands and what it pushes, and asks Pilot::Steer for one
 * way. A new Pilot answers each question, so no answer can lean on an earlier one. The first test
 * runs a table of situations through one course and judges each way by what its case expects; the
 * second asks from four places close together and wants the same side from all of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopilot/Pilot.h"

namespace snowroll::autopilot {
namespace {

// Two stages joined by a strip whose player lane opens at x = 6, z = 50.5.
Course TwoStages() {
    Course course;
    // The first stage ends at z 50 and the second begins at 64, so the strip has a gap of 14 to
    // cross.
    course.stages = {{{{-15, -10}, {15, 50}}, {}}, {{{-15, 64}, {15, 120}}, {}}};
    course.exits = {{{6, 50.5f}, 2.0f}};
    course.hasFinish = true;
    course.finish = {0, 100};
    return course;
}

struct Case {
    std::string name;
    Situation now;
    std::vector<Area> obstacles;
    // What the way must do.
    enum class Expect { Forward, Across, TowardsLineUp, LeftOfIt, AwayFromRival, Straight } expect;
};

TEST(PilotTest, ChoosesTheWayFromTheCourseAndTheRivals) {
    const Vector2 start{0, 20};
    // The racer lines up 6 short of the lane's mouth at z 50.5. The straight way is then (6, 24.5)
    // brought to length 1, about (0.24, 0.97).
    const Vector2 lineUp{6, 44.5f};
    const Vector2 straight = glm::normalize(lineUp - start);
    // The obstacle clips the straight line: at z 33 that line is at x 3.18, just inside the left
    // edge at 3. The two rival cases differ only in the rival's ball, 3.8 or 3.0 against the
    // racer's 3.5.
    const std::vector<Case> cases = {
        {"on a connector it walks on", {start, 3.5f, true, 0, {}}, {}, Case::Expect::Forward},
        {"a ball too small for the strip grows back and forth across the stage before the mouth",
         {{0, 40.5f}, 1.0f, false, 0, {}},
         {},
         Case::Expect::Across},
        {"a grown ball makes for the lane", {start, 3.5f, false, 0, {}}, {}, Case::Expect::TowardsLineUp},
        {"an obstacle on the way is walked round on the side with room",
         {start, 3.5f, false, 0, {}},
         {{{3, 30}, {9, 33}}},
         Case::Expect::LeftOfIt},
        {"a rival whose ball would win is kept away from",
         {start, 3.5f, false, 0, {{{1, 23}, 3.8f}}},
         {},
         Case::Expect::AwayFromRival},
        {"a rival with a smaller ball changes nothing",
         {start, 3.5f, false, 0, {{{1, 23}, 3.0f}}},
         {},
         Case::Expect::Straight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Course course = TwoStages();
        course.obstacles = c.obstacles;
        Pilot pilot;
        const Vector2 way = pilot.Steer(course, c.now);
        // The checks below read the parts of the way and its dot product as a direction, which
        // holds only at length 1.
        ASSERT_NEAR(glm::length(way), 1, 1e-4);
        switch (c.expect) {
            case Case::Expect::Forward:
                EXPECT_NEAR(way.y, 1, 1e-4);
                break;
            case Case::Expect::Across:
                EXPECT_GT(std::abs(way.x), std::abs(way.y));
                break;
            case Case::Expect::TowardsLineUp:
            case Case::Expect::Straight:
                EXPECT_NEAR(way.x, straight.x, 1e-3);
                EXPECT_NEAR(way.y, straight.y, 1e-3);
                break;
            case Case::Expect::LeftOfIt:
                EXPECT_LT(way.x, 0);
                EXPECT_GT(way.y, 0);
                break;
            case Case::Expect::AwayFromRival:
                // Below 0.9 the way turns more than about 26 degrees from the straight one.
                EXPECT_LT(glm::dot(way, straight), 0.9f);
                EXPECT_LT(way.x, straight.x) << "the rival stands to the right of the way";
                break;
        }
    }
}

// Two blockers side by side with no room between them are one: a racer in
// front of where they meet keeps to one side, wherever along them it stands.
TEST(PilotTest, KeepsToOneSideOfBlockersStandingSideBySide) {
    Course course;
    course.stages = {{{{-16, 146}, {16, 206}}, {}}, {{{-18, 224}, {18, 290}}, {}}};
    course.exits = {{{6, 206.5f}, 2.0f}};
    course.hasFinish = true;
    course.finish = {0, 260};
    // Together the two span x -1 to 13 of a stage from -16 to 16, which leaves 15 on the left but
    // only 3 on the right for a ball of 4.
    course.obstacles = {{{-1, 185.9f}, {6, 186.1f}}, {{6, 185.9f}, {13, 186.1f}}};
    std::vector<float> sides;
    // The places lie on both sides of the joint at x 6. From 6.4 the right end is nearer, 6.6 away
    // against 7.4, and left is still the only answer.
    for (const float x : {5.6f, 5.9f, 6.1f, 6.4f}) {
        Pilot pilot;
        sides.push_back(pilot.Steer(course, {{x, 181.9f}, 4.0f, false, 0, {}}).x);
    }
    for (const float side : sides) EXPECT_LT(side, 0) << "the right end leaves no room for the ball";
}

}  // namespace
}  // namespace snowroll::autopilot
