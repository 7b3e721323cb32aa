// One physics step on a level-like track: a floor 40 wide and 1,000 long with
// static colliders spread along it (half of them trigger boxes, grouped under
// stage objects), and four racers, each a mover capsule with a ball sphere
// trigger and a detector trigger, making a fall move and a walk move.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/physics/CharacterController.h"
#include "host/physics/Collider.h"
#include "host/physics/PhysicsWorld.h"

namespace snowroll {
namespace {

class ReportCounter : public Behaviour {
    SNOWROLL_BEHAVIOUR(ReportCounter)
public:
    int reports = 0;
    void OnTriggerEnter(Collider&) override { ++reports; }
    void OnTriggerStay(Collider&) override { ++reports; }
    void OnTriggerExit(Collider&) override { ++reports; }
};

struct Racer {
    CharacterController* mover = nullptr;
    float fall = 0;
    float lane = 0;
};

class Track {
public:
    explicit Track(int statics) {
        world_.CreateScene("Track");
        physics_ = &world_.GetSystem<PhysicsWorld>();
        AddBox(nullptr, {0, -0.5f, 500}, {40, 1, 1000}, false);

        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(-19, 19), z(0, 1000), unit(0, 1);
        constexpr int kStages = 20;
        std::vector<GameObject*> stages;
        for (int i = 0; i < kStages; ++i) {
            GameObject& stage = GameObject::Create("Stage" + std::to_string(i));
            stage.transform().SetPosition({0, 0, 1000.0f * i / kStages});
            stages.push_back(&stage);
        }
        for (int i = 0; i < statics; ++i) {
            const Vector3 at(x(random), 0, z(random));
            GameObject* stage = stages[std::min(kStages - 1, static_cast<int>(at.z / (1000.0f / kStages)))];
            if (i % 2 == 0) {
                // Patches, wall panes, pickups: flat and wide, or small.
                const Vector3 size(1 + 5 * unit(random), 0.2f + 2 * unit(random), 1 + 2 * unit(random));
                AddBox(stage, at + Vector3(0, size.y / 2, 0), size, true).gameObject().AddComponent<ReportCounter>();
            } else {
                // Posts and rails.
                const Vector3 size(0.3f + unit(random), 1 + unit(random), 0.3f + 3 * unit(random));
                AddBox(stage, at + Vector3(0, size.y / 2, 0), size, false);
            }
        }
        for (int i = 0; i < 4; ++i) AddRacer(-15.0f + 10 * i);
    }

    // The racers run the same stretch of track over and over, so every run
    // of the benchmark averages the same mix of open ground, posts and triggers.
    void Step() {
        constexpr float dt = Clock::kFixedDeltaTime;
        constexpr float speed = 6;
        constexpr int kLap = 1000;
        if (++steps_ % kLap == 0) {
            time_ = 0;
            for (Racer& r : racers_) {
                r.mover->transform().SetPosition({r.lane, 1.05f, 5});
                r.fall = 0;
            }
        }
        time_ += dt;
        for (size_t i = 0; i < racers_.size(); ++i) {
            Racer& r = racers_[i];
            r.fall = r.mover->isGrounded() ? 0 : r.fall - 0.5f * dt;
            r.mover->Move({0, r.fall, 0});
            const float weave = std::sin(time_ * 0.7f + static_cast<float>(i));
            r.mover->Move(glm::normalize(Vector3(weave, 0, 1)) * speed * dt);
        }
        physics_->PhysicsStep(dt);
    }

private:
    BoxCollider& AddBox(GameObject* parent, Vector3 worldCentre, Vector3 size, bool trigger) {
        GameObject& o = GameObject::Create("Box", parent);
        o.transform().SetPosition(worldCentre);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }

    void AddRacer(float lane) {
        GameObject& root = GameObject::Create("Racer");
        root.SetTag("Player");
        root.transform().SetPosition({lane, 1.05f, 5});
        Racer racer;
        racer.mover = &root.AddComponent<CharacterController>();
        racer.lane = lane;
        root.AddComponent<ReportCounter>();
        GameObject& ball = GameObject::Create("SnowBall", &root);
        ball.SetTag("SnowBall");
        ball.transform().SetLocalPosition({0, -0.3f, 1.2f});
        ball.transform().SetLocalScale(Vector3(1.5f));
        ball.AddComponent<SphereCollider>().isTrigger = true;
        ball.AddComponent<ReportCounter>();
        GameObject& detector = GameObject::Create("Detector", &root);
        detector.transform().SetLocalPosition({0, 0, 1.5f});
        auto& box = detector.AddComponent<BoxCollider>();
        box.size = {1.5f, 2, 1.5f};
        box.isTrigger = true;
        detector.AddComponent<ReportCounter>();
        racers_.push_back(racer);
    }

    World world_;
    PhysicsWorld* physics_ = nullptr;
    std::vector<Racer> racers_;
    float time_ = 0;
    int steps_ = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) track.Step();
    for (auto _ : state) track.Step();
}
BENCHMARK(BM_PhysicsStep)->Arg(150)->Arg(600)->Arg(2400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace snowroll
