#include "seek/BigEnemyController.h"

#include <cmath>

#include "host/core/World.h"

namespace snowroll {
namespace {

// Overshoots 1 by about a tenth on the way and settles on it at t = 1.
float OutBack(float t) {
    constexpr float kOvershoot = 1.70158f;
    const float u = t - 1;
    return 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
}

}  // namespace

void BigEnemyController::EnableBigEnemy() {
    Show(DetectionObject, true);
    wandering_ = StartRoutine(UpdateTarget());
}

void BigEnemyController::MakeFinished() { Show(DetectionObject, false); }

void BigEnemyController::MakeStuck() {
    MakeStatic();
    // A caught enemy wanders no more: left running, the walk would set off
    // again at its next target and leave the cage behind.
    StopRoutine(wandering_);
    if (GameObject* cage = Cage.Get()) {
        cage->SetActive(true);
        cage->transform().SetLocalScale(Vector3(0));
        StartRoutine(GrowCage());
    }
    Show(DetectionObject, false);
}

Routine BigEnemyController::GrowCage() {
    float elapsed = 0;
    while (elapsed < kCageGrowth) {
        co_await wait::NextFrame();
        elapsed += Time::deltaTime();
        if (GameObject* cage = Cage.Get())
            cage->transform().SetLocalScale(Vector3(kCageScale * OutBack(std::min(elapsed / kCageGrowth, 1.0f))));
    }
}

SNOWROLL_REGISTER(BigEnemyController,
                  {SNOWROLL_FIELD(BigEnemyController, agent), SNOWROLL_FIELD(BigEnemyController, animator),
                   SNOWROLL_FIELD(BigEnemyController, footPrintController),
                   SNOWROLL_FIELD(BigEnemyController, DetectionObject), SNOWROLL_FIELD(BigEnemyController, SkinHolders),
                   SNOWROLL_FIELD(BigEnemyController, Cage)},
                  {SNOWROLL_METHOD(BigEnemyController, EnableBigEnemy), SNOWROLL_METHOD(BigEnemyController, MakeStatic),
                   SNOWROLL_METHOD(BigEnemyController, MakeFinished), SNOWROLL_METHOD(BigEnemyController, MakeStuck)})

}  // namespace snowroll
