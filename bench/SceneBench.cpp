// Loading a 2,000-object scene file and the largest level: read, parse, build
// and open it in a world.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "demo/DemoSequence.h"
#include "host/core/Log.h"
#include "host/scene/AssetPath.h"
#include "host/scene/SceneManager.h"

namespace snowroll {
namespace {

std::filesystem::path WriteBigScene() {
    const auto root = std::filesystem::temp_directory_path() / ("snowroll-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes/templates");
    std::ofstream out(root / "scenes/Big.json");
    out << R"({"objects": [)";
    // 200 groups of ten: a parent with a component and nine children, half with components.
    for (int g = 0; g < 200; ++g) {
        out << (g ? "," : "")
            << fmt::format(
                   R"({{"name": "Group{}", "position": [{}, 0, {}], "components": [{{"type": "DemoFlake", "fields": {{"fallSpeed": {}}}}}], "children": [)",
                   g, g % 20, g * 5, g * 0.1);
        for (int c = 0; c < 9; ++c) {
            out << (c ? "," : "") << fmt::format(R"({{"name": "Item{}", "tag": "Pickup", "scale": [1, 1, 1])", c);
            if (c % 2 == 0)
                out << fmt::format(
                    R"(, "components": [{{"type": "DemoSequence", "fields": {{"spawnCount": 0, "flakeTemplate": {{"ref": "Group{}"}}}}, "enabled": false}}])",
                    g);
            out << "}";
        }
        out << "]}";
    }
    out << "]}";
    return root;
}

void BM_SceneLoad2000Objects(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const auto root = WriteBigScene();
    SetAssetRoot(root);
    for (auto _ : state) {
        {
            World world;
            auto& manager = world.GetSystem<SceneManager>();
            Scene* scene = manager.Open(LoadSceneData("Big", {}), LoadSceneMode::Single);
            benchmark::DoNotOptimize(scene);
            state.PauseTiming();  // closing the world is not part of loading
        }
        state.ResumeTiming();
    }
    SetAssetRoot({});
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_SceneLoad2000Objects)->Unit(benchmark::kMillisecond);

// Loading the largest level, Level3, as the match adds it: read, parse, build
// and open it in a world.
void BM_SceneLoadLevel3(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        {
            World world;
            auto& manager = world.GetSystem<SceneManager>();
            Scene* scene = manager.Open(LoadSceneData("Level3", {}), LoadSceneMode::Additive);
            if (!scene) state.SkipWithError("Level3 did not load");
            benchmark::DoNotOptimize(scene);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneLoadLevel3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace snowroll
