// Rendering every synthesized clip: what the first sound costs at start-up.
#include <benchmark/benchmark.h>

#include "host/audio/AudioClips.h"

namespace snowroll {
namespace {

void BM_AudioSynthesizeEveryClip(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SynthesizeClips());
    state.SetLabel("all clips");
}
BENCHMARK(BM_AudioSynthesizeEveryClip)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace snowroll
