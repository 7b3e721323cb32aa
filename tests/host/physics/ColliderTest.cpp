/*
 * Checks colliders from several sides: world bounds under scale and rotation, fields reached by
 * name, trigger reports while boxes are removed, odd values, and which obstacles a mover climbs.
 * Bounds and climbing are tables of cases whose build function sets up a scene in the running
 * test's fixture, after which a shared test body measures the result. The other tests build their
 * scene inline and read back the fields, the reports, the log or the collider count.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "host/core/Log.h"
#include "host/core/TypeInfo.h"
#include "support/CaseName.h"

namespace snowroll::test {
namespace {

using test::PrintTo;

class ColliderTest : public PhysicsFixture {};

struct BoundsCase {
    const char* name;
    // Takes the fixture as an argument because the table exists before a test runs, while the
    // collider must be made in the world of the test then running.
    std::function<Collider&(ColliderTest&)> build;
    Bounds expected;
};

class ColliderBoundsTest : public ColliderTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(ColliderBoundsTest, WorldBoundsFollowTransformScaleAndCentre) {
    const BoundsCase& c = GetParam();
    // Read right after building, with no physics step between, so the bounds have to reflect the
    // current transform and fields.
    const Bounds b = c.build(*this).bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.center[i], c.expected.center[i], 1e-4f) << "centre " << i;
        EXPECT_NEAR(b.extents[i], c.expected.extents[i], 1e-4f) << "extents " << i;
    }
}

const std::vector<BoundsCase> kBoundsCases = {
    {"box turned a quarter and stretched",
     [](ColliderTest& t) -> Collider& {
         // Half sizes (1, 0.5, 2) scaled by (1, 2, 1) give (1, 1, 2), and the quarter turn swaps x
         // and z to (2, 1, 1). The same turn sends the centre offset of 1 from z to x, moving the
         // centre from (1, 2, 3) to (2, 2, 3).
         auto& box = t.Box("Box", {1, 2, 3}, {2, 1, 4}, false);
         box.transform().SetRotation(math::Euler(0, 90, 0));
         box.transform().SetLocalScale({1, 2, 1});
         box.center = {0, 0, 1};
         return box;
     },
     {{2, 2, 3}, {2, 1, 1}}},
    {"sphere under a scaled parent",
     [](ColliderTest& t) -> Collider& {
         GameObject& holder = t.Make("Holder");
         holder.transform().SetLocalScale({1, 3, 2});
         GameObject& ball = t.Make("Ball", &holder);
         // The holder's y scale lifts the local 1 to 3. The sphere stays round under uneven scale:
         // its radius of 0.5 takes the largest factor, 3, hence 1.5 on each axis.
         ball.transform().SetLocalPosition({0, 1, 0});
         return ball.AddComponent<SphereCollider>();
     },
     {{0, 3, 0}, {1.5f, 1.5f, 1.5f}}},
    {"capsule along x",
     [](ColliderTest& t) -> Collider& {
         auto& capsule = t.Make("Capsule").AddComponent<CapsuleCollider>();
         capsule.direction = 0;
         capsule.radius = 0.5f;
         capsule.height = 3;
         return capsule;
     },
     {{0, 0, 0}, {1.5f, 0.5f, 0.5f}}},
    {"mover widened by x and z scale only",
     [](ColliderTest& t) -> Collider& {
         auto& mover = t.Racer("Racer", {0, 0, 0});
         mover.transform().SetLocalScale({2, 1, 1});
         return mover;
     },
     {{0, 1, 0}, {1, 1, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Colliders, ColliderBoundsTest, ::testing::ValuesIn(kBoundsCases), NamedCase());

TEST_F(ColliderTest, SceneFilesCanSetEveryVolumeField) {
    const std::pair<const char*, std::vector<const char*>> types[] = {
        {"BoxCollider", {"isTrigger", "center", "layer", "size"}},
        {"SphereCollider", {"isTrigger", "center", "layer", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "layer", "radius", "height", "direction"}},
        {"WheelCollider", {"isTrigger", "center", "layer", "radius"}},
        {"CharacterController", {"center", "radius", "height", "skinWidth", "slopeLimit", "stepOffset"}},
        {"MovableBody", {}},
    };
    for (const auto& [name, fields] : types) {
        SCOPED_TRACE(name);
        // A failed ASSERT returns from this lambda only, so the remaining types are still checked.
        [&] {
            const TypeInfo* type = TypeRegistry::Find(name);
            ASSERT_NE(type, nullptr);
            for (const char* field : fields) EXPECT_NE(type->FindField(field), nullptr) << name << "." << field;
        }();
    }
    // A field set through the registry lands on the collider.
    auto& sphere = Make("Ball").AddComponent<SphereCollider>();
    const FieldInfo* radius = TypeRegistry::Find("SphereCollider")->FindField("radius");
    *static_cast<float*>(radius->address(sphere.Type().self(&sphere))) = 2.5f;
    EXPECT_EQ(sphere.radius, 2.5f);
}

TEST_F(ColliderTest, CollidersLeaveInAnyOrderWhileTheRestKeepReporting) {
    // Removals between steps and within one, first, middle and last of the list.
    const std::vector<std::vector<int>> rounds = {{1}, {4, 0}, {5}, {2, 3}};
    auto& racer = Racer("Racer", {0, 0, 0});
    Listen(racer.gameObject());
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 6; ++i) boxes.push_back(&Box(("Box" + std::to_string(i)).c_str(), {0, 1, 0}, {4, 4, 4}, true));
    Steps();
    std::vector<int> left = {0, 1, 2, 3, 4, 5};
    for (const auto& round : rounds) {
        for (int i : round) {
            GameObject::Destroy(&boxes[static_cast<size_t>(i)]->gameObject());
            std::erase(left, i);
        }
        // Reports caused by the removal itself are thrown away with this step; the next one should
        // hold just the stays of the boxes left.
        Steps();
        Take();
        Steps();
        std::vector<std::string> expected;
        for (int i : left) expected.push_back("Racer stay Box" + std::to_string(i));
        EXPECT_EQ(Take(), expected);
        EXPECT_EQ(physics->ColliderCount(), left.size() + 1);
    }
}

TEST_F(ColliderTest, NonsenseVolumesAreNamedInTheLogAndStillWork) {
    std::vector<std::string> errors;
    const int listener = Log::AddListener([&](const LogLine& line) {
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    });
    GameObject& object = Make("Odd");
    // Inactive while the fields are set, so the collider starts up with both odd values in place.
    object.SetActive(false);
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.direction = 7;
    capsule.radius = -0.5f;
    object.SetActive(true);
    // Has to come before the asserts: a failing ASSERT returns at once and would leave a listener
    // that refers to the destroyed errors vector.
    Log::RemoveListener(listener);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'Odd'"), std::string::npos);
    EXPECT_NE(errors[1].find("direction 7"), std::string::npos);
    const Bounds b = capsule.bounds();
    // Direction 7 acts as z and the radius counts without its sign: half the default height of 2
    // along z, 0.5 across.
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
}

struct ClimbCase {
    const char* name;
    std::function<void(ColliderTest&)> build;
    bool climbs;
};

class ColliderClimbTest : public ColliderTest, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(ColliderClimbTest, MoverClimbsGentleSlopesAndLowLedgesButNotSteepOnes) {
    const ClimbCase& c = GetParam();
    Box("Floor", {0, -0.5f, 0}, {20, 1, 40}, false);
    c.build(*this);
    auto& racer = Racer("Racer", {0, 0, 0});
    Walk(racer, {0, 0, 0.1f});
    Steps(40);
    // The centre stands at 1 on the floor, and a ledge of 0.2 lifts it to 1.2. The limit between
    // them keeps skin offsets from counting as a climb.
    const bool climbed = racer.transform().position().y > 1.15f;
    EXPECT_EQ(climbed, c.climbs) << "centre at " << racer.transform().position().y << ", z "
                                 << racer.transform().position().z;
}

std::vector<ClimbCase> ClimbCases() {
    const auto ramp = [](float degrees) {
        // Captured by value, since the builder runs after ramp has returned. The centre lies 4,
        // half the length, up the slope from (0, 0, 1), so the low end meets the floor there: at
        // 30 degrees it is at y = 2, z = 4.46.
        return [degrees](ColliderTest& t) {
            auto& box = t.Box("Ramp", {0, 0, 4}, {6, 0.2f, 8}, false);
            box.transform().SetRotation(math::Euler(-degrees, 0, 0));
            box.transform().SetPosition(
                {0, 4 * std::sin(degrees * math::Deg2Rad), 1 + 4 * std::cos(degrees * math::Deg2Rad)});
        };
    };
    const auto ledge = [](float height) {
        return [height](ColliderTest& t) { t.Box("Ledge", {0, height / 2, 5}, {6, height, 6}, false); };
    };
    return {
        {"ramp at 30 degrees", ramp(30), true},
        {"ramp at 60 degrees", ramp(60), false},
        {"ledge of 0.2", ledge(0.2f), true},
        {"ledge of 0.6", ledge(0.6f), false},
    };
}

INSTANTIATE_TEST_SUITE_P(Obstacles, ColliderClimbTest, ::testing::ValuesIn(ClimbCases()), NamedCase());

}  // namespace
}  // namespace snowroll::test
