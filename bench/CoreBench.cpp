// One frame of the host loop: 1,000 behaviours updating while 200 routines wait;
// closing a scene of many roots.
#include <benchmark/benchmark.h>

#include <memory>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"

namespace snowroll {
namespace {

// Both benchmarks fill a scene with objects that each carry one Spinner, whose callbacks do almost
// nothing, so the time measured is mostly the host's own. GameObject::Create is given no scene, so
// the World and its scene are made first. The frame benchmark keeps one world for its whole run,
// while the unload benchmark needs a new one each iteration because unloading uses the scene up.
class Spinner : public Behaviour {
    SNOWROLL_BEHAVIOUR(Spinner)
public:
    float angle = 0;
    void Update() override { angle += 90.0f * Time::deltaTime(); }
    void FixedUpdate() override { angle -= 1.0f; }
    Routine Wait() {
        // A wait of 10 s spans about 600 frames of 1/60 s, and the endless loop then starts
        // another, so all 200 routines stay alive however long the run is.
        for (;;) co_await wait::Seconds(10.0);
    }
};
SNOWROLL_REGISTER(Spinner, {SNOWROLL_FIELD(Spinner, angle)}, {})

void BM_CoreFrame1000Behaviours200Routines(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    world.CreateScene("Bench");
    std::vector<Spinner*> spinners;
    for (int i = 0; i < 1000; ++i) {
        auto& o = GameObject::Create("S" + std::to_string(i));
        spinners.push_back(&o.AddComponent<Spinner>());
    }
    for (int i = 0; i < 200; ++i)
        spinners[static_cast<size_t>(i)]->StartRoutine(spinners[static_cast<size_t>(i)]->Wait());
    world.Tick(1.0f / 60);
    for (auto _ : state) world.Tick(1.0f / 60);
    benchmark::DoNotOptimize(spinners.front()->angle);
}
BENCHMARK(BM_CoreFrame1000Behaviours200Routines)->Unit(benchmark::kMicrosecond);

// Only the unload is timed: a scene of N roots, one behaviour each, closes.
void BM_UnloadSceneRoots(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int64_t roots = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        Scene& scene = world->CreateScene("Many");
        for (int64_t i = 0; i < roots; ++i) GameObject::Create("R").AddComponent<Spinner>();
        state.ResumeTiming();
        world->UnloadScene(scene);
        state.PauseTiming();
        // What is left of the world is destroyed with the clock paused.
        world.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(roots);
}
BENCHMARK(BM_UnloadSceneRoots)
    ->Arg(10'000)
    ->Arg(40'000)
    ->Arg(160'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace snowroll
