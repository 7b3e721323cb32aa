// One physics step of the GamePlay scene on Level1 with the player walking in
// circles, steered by the finger: input, mover, growth, camera, interface.
#include <benchmark/benchmark.h>

#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Button.h"
#include "player/PlayerController.h"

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

}  // namespace
}  // namespace snowroll
