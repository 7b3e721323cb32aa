// One physics step of the GamePlay scene on Level1 with the player walking in
// circles, steered by the finger: input, mover, growth, camera, interface.
// The race with its rivals is also timed in its two parts, the physics step
// and the frame update.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Button.h"
#include "player/PlayerController.h"
#include "rivals/AIController.h"

namespace snowroll {
namespace {

void BM_GamePlayLevel1WalkingPhysicsStep(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    PlayerPrefs::OpenInMemory();
    World world;
    SceneManager::LoadScene("GamePlay");
    for (int i = 0; i < 10; ++i) world.Tick(Clock::kFixedDeltaTime);
    GameObject* start = GameObject::Find("Canvas/StartButton");
    PlayerController* player = PlayerController::instance;
    if (!start || !player || !world.FindScene("Level1")) {
        state.SkipWithError("the GamePlay and Level1 scenes did not load");
        return;
    }
    start->GetComponent<Button>()->Click();
    const Vector2 centre{540, 600};
    Input::QueueDown(centre);
    world.Tick(Clock::kFixedDeltaTime);

    float degrees = 90;
    for (auto _ : state) {
        // The finger circles the point it went down on: about a 6-unit circle on the stage.
        degrees += 1;
        const float radians = degrees * 0.017453292f;
        Input::QueueMove(centre + 300.0f * Vector2(std::cos(radians), std::sin(radians)));
        world.Tick(Clock::kFixedDeltaTime);
    }
    state.counters["ballSize"] = player->GetSnowBallSize();
    state.counters["z"] = player->transform().position().z;
}
BENCHMARK(BM_GamePlayLevel1WalkingPhysicsStep)->Unit(benchmark::kMicrosecond);

// Clocks the parts of a frame from the world's system hooks: it is created
// last, so its BeginFrame comes just before the physics steps, its
// SamplePointer just after them, and its AfterUpdate after the frame updates.
class FramePartClock : public WorldSystem {
public:
    explicit FramePartClock(World&) {}
    void BeginFrame() override { frameBegan_ = Now(); }
    void SamplePointer() override { stepsEnded_ = Now(); }
    void AfterUpdate() override { updatesEnded_ = Now(); }

    double PhysicsSeconds() const { return Seconds(frameBegan_, stepsEnded_); }
    double UpdateSeconds() const { return Seconds(stepsEnded_, updatesEnded_); }

private:
    using Instant = std::chrono::steady_clock::time_point;
    static Instant Now() { return std::chrono::steady_clock::now(); }
    static double Seconds(Instant from, Instant to) { return std::chrono::duration<double>(to - from).count(); }
    Instant frameBegan_, stepsEnded_, updatesEnded_;
};

enum class FramePart { PhysicsStep, FrameUpdate };

// The race on a level after the start button, the player circling as above and
// state.range(0) rivals (0 or 3) racing: each iteration is one frame of one
// physics step, and the time is that of the asked part alone.
void RaceWithRivals(benchmark::State& state, FramePart part, int level = 1) {
    Log::SetConsoleEnabled(false);
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("LevelNumber", level);
    World world;
    SceneManager::LoadScene("GamePlay");
    for (int i = 0; i < 10; ++i) world.Tick(Clock::kFixedDeltaTime);
    GameObject* start = GameObject::Find("Canvas/StartButton");
    PlayerController* player = PlayerController::instance;
    const std::string levelScene = "Level" + std::to_string(level);
    if (!start || !player || !world.FindScene(levelScene)) {
        state.SkipWithError("the GamePlay and level scenes did not load");
        return;
    }
    const int rivals = static_cast<int>(state.range(0));
    const char* names[] = {"Blue", "Green", "Yellow"};
    AIController* blue = nullptr;
    for (int i = 0; i < 3; ++i) {
        GameObject* rival = GameObject::Find(names[i]);
        if (!rival || !rival->GetComponent<AIController>()) {
            state.SkipWithError("GamePlay has no rival named Blue, Green and Yellow");
            return;
        }
        if (i == 0) blue = rival->GetComponent<AIController>();
        if (i >= rivals) rival->SetActive(false);
    }
    FramePartClock& clock = world.GetSystem<FramePartClock>();
    start->GetComponent<Button>()->Click();
    const Vector2 centre{540, 600};
    Input::QueueDown(centre);
    world.Tick(Clock::kFixedDeltaTime);

    float degrees = 90;
    for (auto _ : state) {
        degrees += 1;
        const float radians = degrees * 0.017453292f;
        Input::QueueMove(centre + 300.0f * Vector2(std::cos(radians), std::sin(radians)));
        world.Tick(Clock::kFixedDeltaTime);
        state.SetIterationTime(part == FramePart::PhysicsStep ? clock.PhysicsSeconds() : clock.UpdateSeconds());
    }
    state.counters["blueBall"] = blue->GetSnowBallSize();
    state.counters["ballSize"] = player->GetSnowBallSize();
}

void BM_GamePlayLevel1RivalsRacingPhysicsStep(benchmark::State& state) {
    RaceWithRivals(state, FramePart::PhysicsStep);
}
BENCHMARK(BM_GamePlayLevel1RivalsRacingPhysicsStep)->Arg(0)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GamePlayLevel1RivalsRacingFrameUpdate(benchmark::State& state) {
    RaceWithRivals(state, FramePart::FrameUpdate);
}
BENCHMARK(BM_GamePlayLevel1RivalsRacingFrameUpdate)->Arg(0)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Level3 is the largest level: four stages, three connectors, a lane and a
// connector copy per racer in each gap.
void BM_GamePlayLevel3RivalsRacingPhysicsStep(benchmark::State& state) {
    RaceWithRivals(state, FramePart::PhysicsStep, 3);
}
BENCHMARK(BM_GamePlayLevel3RivalsRacingPhysicsStep)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace snowroll
