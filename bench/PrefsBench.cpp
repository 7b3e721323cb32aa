#include <benchmark/benchmark.h>

#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsTestSupport.h"

namespace snowroll {
namespace {

// A committed, synced write: what a wallet change costs the frame it happens in.
void BM_PrefsSetIntFile(benchmark::State& state) {
    test::TempDir dir;
    PreferenceStore store(dir / "prefs.sqlite3");
    int gold = 0;
    for (auto _ : state) store.SetInt("Gold", ++gold);
}
BENCHMARK(BM_PrefsSetIntFile);

// Reads go to the store on every access, so this is the price of each property read.
void BM_PrefsGetIntFile(benchmark::State& state) {
    test::TempDir dir;
    PreferenceStore store(dir / "prefs.sqlite3");
    for (int i = 1; i <= 10; ++i) {
        store.SetInt("PlayerSkinNumber" + std::to_string(i) + "IsLocked", 1);
        store.SetInt("PlayerSkinNumber" + std::to_string(i) + "IsHidden", 1);
    }
    store.SetInt("LevelNumber", 12);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("LevelNumber", 1));
}
BENCHMARK(BM_PrefsGetIntFile);

void BM_PrefsSetThenGetIntFile(benchmark::State& state) {
    test::TempDir dir;
    PreferenceStore store(dir / "prefs.sqlite3");
    int gold = 0;
    for (auto _ : state) {
        store.SetInt("Gold", ++gold);
        benchmark::DoNotOptimize(store.GetInt("Gold"));
    }
}
BENCHMARK(BM_PrefsSetThenGetIntFile);

void BM_PrefsGetStringMemory(benchmark::State& state) {
    PreferenceStore store{std::filesystem::path(PreferenceStore::kInMemory)};
    store.SetString("isMuted", "T");
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString("isMuted", "F"));
}
BENCHMARK(BM_PrefsGetStringMemory);

}  // namespace
}  // namespace snowroll
