// One physics step of the player walking in circles on a floor, with the
// follow camera: the mover's three moves, growth, spin, trail and animation.
#include <benchmark/benchmark.h>

#include "game/support/PlayerRig.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "match/GameController.h"
#include "player/InputController.h"
#include "player/SmoothFollow.h"

namespace snowroll {
namespace {

void BM_PlayerWalkingPhysicsStep(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    world.CreateScene("Bench");
    GameController match;
    match.GameMode = Mode::Play;
    GameController::Instance = &match;

    test::BuildFloorRig();
    PlayerController& player = test::BuildPlayerRig();
    auto& input = GameObject::Create("Input").AddComponent<InputController>();
    GameObject::Create("Main Camera").AddComponent<SmoothFollow>().target = &player.gameObject();
    for (int i = 0; i < 10; ++i) world.Tick(Clock::kFixedDeltaTime);
    input.DragDistance = 1;

    for (auto _ : state) {
        input.ViewAngle += 1;  // circles of about 36 units, well inside the floor
        world.Tick(Clock::kFixedDeltaTime);
    }
    // Shows that the racer really walked: its ball grew toward 4.
    state.counters["ballSize"] = player.GetSnowBallSize();
    GameController::Instance = nullptr;
}
BENCHMARK(BM_PlayerWalkingPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace snowroll
