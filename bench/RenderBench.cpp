// Frames drawn by the window's renderer on this machine's GL (Mesa's software
// rasteriser offscreen, 540 x 960): GamePlay with Level1 while the player
// walks, the same with the level's props copied many times over, and the
// render sandbox; and start-up to the first drawn frame. Each frame waits for
// the GL to finish, so its time is the whole cost. Medians and the 99th
// percentile of single frames are reported as counters, with the process's
// peak resident memory and, where it tells, the main thread's CPU a frame.
// The software GL's threads: LP_NUM_THREADS=1, 2, ... in the environment.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/glrender/Renderer.h"
#include "host/input/Input.h"
#include "host/platform/sdl/FrameHook.h"
#include "host/platform/sdl/GlContext.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Button.h"

namespace snowroll {
namespace {

constexpr int kWidth = 540, kHeight = 960;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ThreadCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void ReportFrames(benchmark::State& state, std::vector<double> frames) {
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Stage {
    sdl::GlWindow window{{kWidth, kHeight, false}};
    std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>();
    std::unique_ptr<World> world;

    bool Open(const char* scene) {
        if (!window.ok() || !renderer->Init()) return false;
        PlayerPrefs::OpenInMemory();
        world = std::make_unique<World>();
        Input::SetScreenSize(Vector2(kWidth, kHeight));
        auto& hook = world->GetSystem<sdl::FrameHook>();
        hook.renderer = renderer.get();
        hook.width = kWidth;
        hook.height = kHeight;
        if (!SceneManager::SceneExists(scene)) return false;
        SceneManager::LoadScene(scene);
        return true;
    }
    double Frame() {
        const auto start = Clock::now();
        world->Tick(1.0f / 60);
        renderer->Finish();
        return Milliseconds(Clock::now() - start);
    }
};

// Copies the level's dressing (its trees and arch) until there are `times` as
// many, spread over the snow on both sides of the course.
int CopyProps(int times) {
    GameObject* dressing = GameObject::Find("Dressing");
    if (!dressing) return 0;
    std::vector<const GameObject*> props;
    for (const auto& child : dressing->children()) props.push_back(child.get());
    std::mt19937 random(17);
    std::uniform_real_distribution<float> side(17, 60), along(0, 190);
    for (int copy = 1; copy < times; ++copy)
        for (const GameObject* prop : props) {
            const float x = (copy % 2 ? 1.0f : -1.0f) * side(random);
            GameObject::Instantiate(*prop, Vector3(x, 0, along(random)), prop->transform().rotation(), dressing);
        }
    return static_cast<int>(props.size()) * times;
}

// GamePlay with Level1, its props copied `times` times; the player walks down the stage.
void RunGamePlay(benchmark::State& state, int times) {
    Log::SetConsoleEnabled(false);
    Stage stage;
    if (!stage.Open("GamePlay")) {
        state.SkipWithError("no GL or no GamePlay scene");
        return;
    }
    // Press start and hold a drag up the screen, so the player walks down the stage.
    for (int i = 0; i < 30; ++i) stage.Frame();
    const int props = times > 1 ? CopyProps(times) : 0;
    if (GameObject* start = GameObject::Find("Canvas/StartButton"))
        if (auto* button = start->GetComponent<Button>()) button->Click();
    Input::QueueDown({270, 300});
    stage.Frame();
    Input::QueueMove({280, 500});
    std::vector<double> frames, mainCpu;
    for (auto _ : state) {
        const double cpu = ThreadCpuMilliseconds();
        frames.push_back(stage.Frame());
        mainCpu.push_back(ThreadCpuMilliseconds() - cpu);
    }
    ReportFrames(state, frames);
    state.counters["main_cpu_ms"] = Median(mainCpu);
    if (times > 1) state.counters["props"] = props;
}

void BM_RenderGamePlayLevel1Frame(benchmark::State& state) { RunGamePlay(state, 1); }
BENCHMARK(BM_RenderGamePlayLevel1Frame)->Iterations(600)->Unit(benchmark::kMillisecond);

// Argument: how many times the level's props are there.
void BM_RenderGamePlayPropsFrame(benchmark::State& state) { RunGamePlay(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_RenderGamePlayPropsFrame)->Arg(10)->Arg(100)->Arg(1000)->Iterations(120)->Unit(benchmark::kMillisecond);

void BM_RenderSandboxFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Stage stage;
    if (!stage.Open("RenderSandbox")) {
        state.SkipWithError("no GL or no RenderSandbox scene");
        return;
    }
    std::vector<double> frames;
    for (auto _ : state) frames.push_back(stage.Frame());
    ReportFrames(state, frames);
}
BENCHMARK(BM_RenderSandboxFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

// SDL's video, the context, the renderer's shaders, meshes and textures, the
// GamePlay scene and its first drawn frame.
void BM_StartupToFirstFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    std::vector<double> startups;
    for (auto _ : state) {
        const auto start = Clock::now();
        Stage stage;
        if (!stage.Open("GamePlay")) {
            state.SkipWithError("no GL or no GamePlay scene");
            return;
        }
        stage.Frame();
        startups.push_back(Milliseconds(Clock::now() - start));
    }
    ReportFrames(state, startups);
}
BENCHMARK(BM_StartupToFirstFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace snowroll
