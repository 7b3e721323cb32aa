/*
 * Plays a spike strip against a cart with four wheels and checks it in two ways. One test lets
 * time pass, samples the tilt and the trigger's state after every frame, and compares the
 * stretches it finds with the expected cycle. The other two hand OnTriggerEnter a chosen collider
 * directly, then let time run to see whether the match fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/MatchFixture.h"
#include "host/physics/Collider.h"
#include "stages/obstacles/TyreBurstController.h"
#include "stages/obstacles/WheelsDetector.h"

namespace snowroll {
namespace {

// The strip's object with its trigger box (the spikes' collider) and the
// swinging spikes; a cart's four wheels in the registry, each 0.6 across the
// hub; a match to fail.
class TyreBurstControllerTest : public test::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        MakeMatch();
        GameObject& strip = Make("SpikeStrip");
        // Strip and cart stay inactive until their references are set, so neither controller nor
        // registry is active with its fields unset.
        strip.SetActive(false);
        spikesVolume = &strip.AddComponent<BoxCollider>();
        spikesVolume->isTrigger = true;
        spikesVolume->size = {6, 0.5f, 1};
        spikes = &Make("Spikes", &strip);
        burst = &strip.AddComponent<TyreBurstController>();
        burst->Spikes = spikes;
        burst->SpikeCollider = spikesVolume;

        GameObject& cart = Make("Cart");
        cart.SetActive(false);
        cart.AddComponent<MovableBody>();
        // Well off the strip: contacts here are the tests' own calls.
        cart.transform().SetPosition({50, 0, 0});
        auto& registry = cart.AddComponent<WheelsDetector>();
        // The registry is filled by index, so this order has to match the four assignments below.
        for (const char* name : {"FL", "FR", "BL", "BR"}) {
            auto& wheel = Make(name, &cart).AddComponent<WheelCollider>();
            wheel.radius = 0.6f;
            wheels.push_back(&wheel);
        }
        registry.FL = wheels[0];
        registry.FR = wheels[1];
        registry.BL = wheels[2];
        registry.BR = wheels[3];
        strip.SetActive(true);
        cart.SetActive(true);
        Frames(1);
    }

    TyreBurstController* burst = nullptr;
    BoxCollider* spikesVolume = nullptr;
    GameObject* spikes = nullptr;
    std::vector<WheelCollider*> wheels;
};

TEST_F(TyreBurstControllerTest, TheSpikesAreHarmlessOnlyWhileHeldAt30DegreesForFiveSeconds) {
    struct Sample {
        double t;
        float tilt;
        bool on;
    };
    std::vector<Sample> samples;
    const double start = world->clock().time;
    // 18.5 s covers two full cycles of 9 s and ends before a third harmless stretch would begin at
    // about 19 s.
    while (world->clock().time - start < 18.5) {
        Frames(1);
        samples.push_back({world->clock().time - start, burst->tilt(), spikesVolume->enabled()});
        EXPECT_NEAR(math::ToEuler(spikes->transform().localRotation()).z, burst->tilt(), 1e-3f);
    }
    // The stretches of one state, as (start, end).
    std::vector<std::pair<double, double>> off, on;
    for (size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        auto& runs = s.on ? on : off;
        // A run opens at the first sample or at a change of state; later samples only move its
        // end, which is therefore the last sample seen in that state.
        if (i == 0 || samples[i - 1].on != s.on) runs.emplace_back(s.t, s.t);
        runs.back().second = s.t;
        if (!s.on) {
            EXPECT_FLOAT_EQ(s.tilt, 30) << "off at " << s.t;
        }
    }
    const double frame = 1.0 / 60;
    ASSERT_EQ(off.size(), 2u);
    // Both edges are seen only at frame ends, hence the slack of two frames.
    for (const auto& [from, to] : off) EXPECT_NEAR(to - from, 5, 2 * frame);
    // Rising for a second from the start, then 5 s held, 1 s falling, 2 s resting.
    EXPECT_NEAR(off[0].first, 1, 2 * frame);
    // From one hold to the next: 5 s held, 1 s falling, 2 s resting and 1 s rising make 9.
    EXPECT_NEAR(off[1].first - off[0].first, 9, 3 * frame);
    // Rising and falling move the spikes, resting keeps them near 0.
    for (const Sample& s : samples) {
        // A steady rise to 30 in one second stands at 15 after half of it.
        if (s.t < 0.5) {
            EXPECT_LT(s.tilt, 16) << s.t;
        }
        if (s.t > 6.5 && s.t < 6.6) {
            EXPECT_GT(s.tilt, 5) << s.t;
        }
        // The rest lasts from about 7 to 9 s; the window keeps clear of both edges.
        if (s.t > 7.2 && s.t < 8.9) {
            EXPECT_LE(s.tilt, 0.6f) << s.t;
        }
    }
}

TEST_F(TyreBurstControllerTest, AWheelIntoTheSpikesBurstsItsTyreAndFailsTheMatch) {
    for (size_t hit = 0; hit < wheels.size(); ++hit) {
        // Undo the previous hit, or its shrunken, disabled wheel would break the checks on the
        // others.
        for (WheelCollider* wheel : wheels) {
            wheel->SetRadius(0.6f);
            wheel->SetEnabled(true);
        }
        burst->OnTriggerEnter(*wheels[hit]);
        for (size_t k = 0; k < wheels.size(); ++k) {
            const std::string& name = wheels[k]->gameObject().name();
            EXPECT_FLOAT_EQ(wheels[k]->radius, k == hit ? 0.4f : 0.6f) << name;
            EXPECT_EQ(wheels[k]->enabled(), k != hit) << name;
        }
    }
    // No frame has run since the hits, so the panel is still hidden; it is due by 2.1 s.
    EXPECT_FALSE(failurePanel->activeSelf());
    RunFor(1.1);
    EXPECT_TRUE(events.Contains("LevelFailed_1"));
    RunFor(1);
    EXPECT_TRUE(failurePanel->activeSelf());
}

TEST_F(TyreBurstControllerTest, AnyOtherColliderDoesNothing) {
    // A wheel of the same cart that is in none of the registry's four slots.
    auto& spare = Make("Spare", &wheels[0]->gameObject().root()).AddComponent<WheelCollider>();
    burst->OnTriggerEnter(spare);
    // Longer than the 2.1 s in which a burst shows the panel.
    RunFor(2.5);
    EXPECT_TRUE(spare.enabled());
    for (WheelCollider* wheel : wheels) EXPECT_FLOAT_EQ(wheel->radius, 0.6f);
    EXPECT_FALSE(events.Contains("LevelFailed_1"));
    EXPECT_FALSE(failurePanel->activeSelf());
}

}  // namespace
}  // namespace snowroll
