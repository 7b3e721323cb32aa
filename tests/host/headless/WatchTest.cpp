/*
 * Parses watch expressions of the form object, component, field and optional axis, and reads the
 * values they point at. A probe behaviour supplies fields of many types, registered by name so
 * that an expression can reach them. One table drives the test: each row either gives a value to
 * read or a piece of the error that Parse must report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/platform/headless/Watch.h"
#include "support/WorldFixture.h"

namespace snowroll {

enum class Gait { Walk, Run };

// The parts within each vector differ, so reading the wrong axis of one would give a wrong number.
class WatchProbe : public Behaviour {
    SNOWROLL_BEHAVIOUR(WatchProbe)
public:
    int count = 3;
    float speed = 1.5f;
    bool ready = true;
    std::string label = "probe";
    Gait gait = Gait::Run;
    Vector2 size{4, 5};
    Vector3 offset{1, 2, 3};
    Color tint{0.25f, 0.5f, 0.75f, 1};
    std::vector<int> numbers{1, 2};
};

}  // namespace snowroll

// Stands at global scope, hence the full name of the enum and the namespace closed around it. A
// watch on gait reads the value's name, "Run".
SNOWROLL_ENUM(snowroll::Gait, Walk, Run)

namespace snowroll {

// Lists all nine fields under the names the expressions below use.
SNOWROLL_REGISTER(WatchProbe,
                  {SNOWROLL_FIELD(WatchProbe, count), SNOWROLL_FIELD(WatchProbe, speed),
                   SNOWROLL_FIELD(WatchProbe, ready), SNOWROLL_FIELD(WatchProbe, label),
                   SNOWROLL_FIELD(WatchProbe, gait), SNOWROLL_FIELD(WatchProbe, size),
                   SNOWROLL_FIELD(WatchProbe, offset), SNOWROLL_FIELD(WatchProbe, tint),
                   SNOWROLL_FIELD(WatchProbe, numbers)},
                  {})

namespace {

using WatchTest = test::WorldFixture;

// An axis picks one part of a vector; on a value read whole it is an error.
TEST_F(WatchTest, AnAxisNeedsAValueWithThatManyParts) {
    Make("Probe").AddComponent<WatchProbe>();
    struct Case {
        const char* expression;
        // Numbers are read as doubles, so the int 3 is expected as 3.0. Rows with an error leave
        // this empty, and it is not looked at.
        Watch::Value read;     // when the watch is accepted
        const char* fragment;  // of the error otherwise
    };
    const Case cases[] = {
        {"Probe.WatchProbe.offset.y", 2.0, nullptr},
        {"Probe.WatchProbe.tint.a", 1.0, nullptr},
        {"Probe.WatchProbe.size.x", 4.0, nullptr},
        {"Probe.WatchProbe.gait", std::string("Run"), nullptr},
        {"Probe.WatchProbe.count", 3.0, nullptr},
        {"Probe.transform.localPosition.z", 0.0, nullptr},
        {"Probe.WatchProbe.gait.w", {}, "WatchProbe.gait (Gait) has no axes"},
        {"Probe.WatchProbe.count.x", {}, "has no axes"},
        {"Probe.WatchProbe.speed.x", {}, "has no axes"},
        {"Probe.WatchProbe.ready.x", {}, "has no axes"},
        {"Probe.WatchProbe.label.x", {}, "has no axes"},
        {"Probe.WatchProbe.numbers.x", {}, "has no axes"},
        {"Probe.WatchProbe.size.z", {}, "only 2 parts"},
        {"Probe.WatchProbe.offset.w", {}, "only 3 parts"},
        {"Probe.transform.position.w", {}, "x, y and z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        std::string error;
        const auto watch = Watch::Parse(c.expression, error);
        // A null fragment marks a row that must be accepted. A refused one must name both the
        // reason and the whole expression.
        if (c.fragment) {
            EXPECT_FALSE(watch);
            EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
            EXPECT_NE(error.find(c.expression), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(watch) << error;
        EXPECT_EQ(watch->Read(error), c.read);
        // Parse and Read share this string, so it shows that neither complained.
        EXPECT_EQ(error, "");
    }
}

}  // namespace
}  // namespace snowroll
