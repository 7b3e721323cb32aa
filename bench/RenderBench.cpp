// Frames drawn by the window's renderer on this machine's GL (Mesa's software
// rasteriser offscreen, 540 x 960): GamePlay with Level1 while the player
// walks, and the render sandbox; and start-up to the first drawn frame. Each
// frame waits for the GL to finish, so its time is the whole cost. Medians
// and the 99th percentile of single frames are reported as counters, with
// the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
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

void BM_RenderGamePlayLevel1Frame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Stage stage;
    if (!stage.Open("GamePlay")) {
        state.SkipWithError("no GL or no GamePlay scene");
        return;
    }
    // Press start and hold a drag up the screen, so the player walks down the stage.
    for (int i = 0; i < 30; ++i) stage.Frame();
    if (GameObject* start = GameObject::Find("Canvas/StartButton"))
        if (auto* button = start->GetComponent<Button>()) button->Click();
    Input::QueueDown({270, 300});
    stage.Frame();
    Input::QueueMove({280, 500});
    std::vector<double> frames;
    for (auto _ : state) frames.push_back(stage.Frame());
    ReportFrames(state, frames);
}
BENCHMARK(BM_RenderGamePlayLevel1Frame)->Iterations(600)->Unit(benchmark::kMillisecond);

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
