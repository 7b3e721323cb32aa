// What the frame loop and the physics world cost as scenes grow: a headless
// race frame on Level1 with its plain props multiplied, a frame of the bare
// loop beside many idle components, adding and tearing down still colliders,
// and the longest frame after the start button.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/physics/Collider.h"
#include "host/physics/PhysicsWorld.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/render/MeshRenderer.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Button.h"

namespace snowroll {
namespace {

using SteadyClock = std::chrono::steady_clock;

double SecondsSince(SteadyClock::time_point from) {
    return std::chrono::duration<double>(SteadyClock::now() - from).count();
}

// A prop is a leaf of the level carrying only a mesh and a box collider.
bool IsPlainProp(const GameObject& object) {
    if (!object.children().empty() || object.components().empty()) return false;
    return std::all_of(object.components().begin(), object.components().end(), [](const auto& c) {
        return dynamic_cast<MeshRenderer*>(c.get()) || dynamic_cast<BoxCollider*>(c.get());
    });
}

void CollectProps(GameObject& object, std::vector<GameObject*>& out) {
    if (IsPlainProp(object)) out.push_back(&object);
    for (const auto& child : object.children()) CollectProps(*child, out);
}

// GamePlay on Level1 after the start button, the player circling and the three
// rivals racing, with the level's plain props copied until there are
// state.range(0) times as many, set beside the track. Each iteration is one
// frame of one physics step, timed whole.
void BM_RaceFrameWithPropsTimes(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("LevelNumber", 1);
    World world;
    SceneManager::LoadScene("GamePlay");
    for (int i = 0; i < 10; ++i) world.Tick(0.02f);
    Scene* level = world.FindScene("Level1");
    GameObject* start = GameObject::Find("Canvas/StartButton");
    if (!level || !start) {
        state.SkipWithError("the GamePlay and Level1 scenes did not load");
        return;
    }
    std::vector<GameObject*> props;
    for (const auto& root : level->roots) CollectProps(*root, props);
    if (props.empty()) {
        state.SkipWithError("Level1 has no plain props");
        return;
    }
    world.SetActiveScene(level);
    GameObject& extra = GameObject::Create("ExtraProps");
    const int64_t copies = (state.range(0) - 1) * static_cast<int64_t>(props.size());
    for (int64_t i = 0; i < copies; ++i) {
        const GameObject& original = *props[static_cast<size_t>(i) % props.size()];
        const float side = i % 2 ? 1.0f : -1.0f;
        const Vector3 at =
            original.transform().position() + Vector3(side * (60.0f + static_cast<float>(i / 2 % 40) * 3.0f), 0, 0);
        GameObject::Instantiate(original, at, original.transform().rotation(), &extra);
    }
    start->GetComponent<Button>()->Click();
    const Vector2 centre{540, 600};
    Input::QueueDown(centre);
    for (int i = 0; i < 3; ++i) world.Tick(0.02f);

    float degrees = 90;
    for (auto _ : state) {
        degrees += 1;
        const float radians = degrees * 0.017453292f;
        Input::QueueMove(centre + 300.0f * Vector2(std::cos(radians), std::sin(radians)));
        world.Tick(0.02f);
    }
    state.counters["props"] = static_cast<double>(props.size() + static_cast<size_t>(copies));
    state.counters["behaviours"] = static_cast<double>(world.BehaviourCount());
}
BENCHMARK(BM_RaceFrameWithPropsTimes)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Turner : public Behaviour {
    SNOWROLL_BEHAVIOUR(Turner)
public:
    float angle = 0;
    void Update() override { angle += Time::deltaTime(); }
};
SNOWROLL_REGISTER(Turner, {SNOWROLL_FIELD(Turner, angle)}, {})

class Marker : public Behaviour {
    SNOWROLL_BEHAVIOUR(Marker)
public:
    int value = 0;
};
SNOWROLL_REGISTER(Marker, {SNOWROLL_FIELD(Marker, value)}, {})

// The bare loop: 100 updating behaviours beside state.range(0) components with
// no frame callback (half of them on inactive objects). One frame of one
// physics step.
void BM_CoreFrameBesideIdleComponents(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    world.CreateScene("Bench");
    std::vector<Turner*> turners;
    for (int i = 0; i < 100; ++i) turners.push_back(&GameObject::Create("T").AddComponent<Turner>());
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    for (int64_t i = 0; i < state.range(0); ++i)
        GameObject::Create("M", i % 2 ? &hidden : nullptr).AddComponent<Marker>();
    world.Tick(0.02f);
    for (auto _ : state) world.Tick(0.02f);
    benchmark::DoNotOptimize(turners.front()->angle);
}
BENCHMARK(BM_CoreFrameBesideIdleComponents)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// state.range(0) still boxes (half of them triggers) under 20 stage objects.
void AddStatics(int64_t count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(-19, 19), z(0, 1000), unit(0, 1);
    std::vector<GameObject*> stages;
    for (int i = 0; i < 20; ++i) stages.push_back(&GameObject::Create("Stage" + std::to_string(i)));
    for (int64_t i = 0; i < count; ++i) {
        GameObject& o = GameObject::Create("Box", stages[static_cast<size_t>(i) % stages.size()]);
        o.transform().SetPosition({x(random), 0.5f, z(random)});
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {0.3f + unit(random), 1, 0.3f + 3 * unit(random)};
        box.isTrigger = i % 2 == 0;
    }
}

// Only the adding is timed: the colliders enter the world and the next physics step places them.
void BM_CollidersAdd(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        {
            World world;
            world.CreateScene("Statics");
            world.GetSystem<PhysicsWorld>();
            state.ResumeTiming();
            AddStatics(state.range(0));
            world.Tick(0.02f);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CollidersAdd)->Arg(600)->Arg(2'400)->Arg(9'600)->Unit(benchmark::kMillisecond)->Complexity();

// Only the teardown is timed: the scene holding the placed colliders closes.
void BM_CollidersTeardown(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        {
            World world;
            Scene& scene = world.CreateScene("Statics");
            world.GetSystem<PhysicsWorld>();
            AddStatics(state.range(0));
            world.Tick(0.02f);
            state.ResumeTiming();
            world.UnloadScene(scene);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CollidersTeardown)->Arg(600)->Arg(2'400)->Arg(9'600)->Unit(benchmark::kMillisecond)->Complexity();

// The start of a match, headless: GamePlay shows its menu for half a second of
// real 60 fps frames, the start button is pressed, and the longest of the
// frames over the next two seconds is the iteration's time. Each iteration
// runs in a fresh child process, so what a process does once (sounds made,
// caches filled) counts as it does for a player; run it on its own
// (--benchmark_filter=MatchStart) so no earlier benchmark has filled them.
double LongestFrameAfterStart() {
    Log::SetConsoleEnabled(false);
    PlayerPrefs::OpenInMemory();
    World world;
    SceneManager::LoadScene("GamePlay");
    constexpr double kFrame = 1.0 / 60;
    for (int i = 0; i < 30; ++i) {
        const auto began = SteadyClock::now();
        world.Tick(static_cast<float>(kFrame));
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, kFrame - SecondsSince(began))));
    }
    GameObject* start = GameObject::Find("Canvas/StartButton");
    if (!start || !start->GetComponent<Button>()) return -1;
    double longest = 0;
    const Vector2 centre{540, 600};
    for (int i = 0; i < 120; ++i) {
        const auto began = SteadyClock::now();
        if (i == 0) start->GetComponent<Button>()->Click();
        if (i == 1) Input::QueueDown(centre);
        if (i > 1) Input::QueueMove(centre + Vector2(200.0f * std::sin(i * 0.05f), 200));
        world.Tick(static_cast<float>(kFrame));
        const double spent = SecondsSince(began);
        longest = std::max(longest, spent);
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, kFrame - spent)));
    }
    return longest;
}

void BM_MatchStartLongestFrame(benchmark::State& state) {
    for (auto _ : state) {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            const double longest = LongestFrameAfterStart();
            const ssize_t written = ::write(pipe[1], &longest, sizeof longest);
            ::_exit(written == sizeof longest ? 0 : 1);
        }
        ::close(pipe[1]);
        // A child that hangs (forked while a worker thread of this process was
        // busy, say) is given a minute.
        double longest = -1;
        ssize_t got = 0;
        pollfd ready{pipe[0], POLLIN, 0};
        if (::poll(&ready, 1, 60'000) == 1)
            got = ::read(pipe[0], &longest, sizeof longest);
        else
            ::kill(child, SIGKILL);
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (got != sizeof longest || longest < 0) {
            state.SkipWithError("the match did not start");
            return;
        }
        state.SetIterationTime(longest);
    }
}
BENCHMARK(BM_MatchStartLongestFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace snowroll
