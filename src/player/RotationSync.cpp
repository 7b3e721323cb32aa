/*
 * Awake hooks OnAnimatorIK into the animator's pass and Start looks up the player; each pass then
 * tilts the bone and copies its rotation to the spine.
 */
#include "player/RotationSync.h"

#include "host/core/Log.h"
#include "match/GameController.h"
#include "player/PlayerController.h"

namespace snowroll {

void RotationSync::Awake() {
    animator = GetComponent<Animator>();
    if (!animator) {
        Log::Error("spine tilt on {}: no animator to lean", gameObject().name());
        return;
    }
    animator->AddIKHandler(*this, [this](int layer) { OnAnimatorIK(layer); });
}

void RotationSync::Start() {
    // Looked up once; without a player the size counts as 0 and the tilt is delta alone.
    if (GameController::Instance) playerController = GameController::Instance->playerController.Get();
}

void RotationSync::OnAnimatorIK(int) {
    if (!bone || !animator) return;
    Transform& b = bone->transform();
    const Quaternion q = b.rotation();
    const float s = playerController ? playerController->GetSnowBallSize() : 0.0f;
    // Size 2, multiplier 5 and delta 3 give 13 degrees, subtracted for X and added for Y or Z.
    const float tilt = s * multiplier + delta;
    if (X)
        b.SetEulerAngles(Vector3(q.x - tilt, q.y, q.z));
    else if (Y)
        b.SetEulerAngles(Vector3(q.x, delta + q.y + s * multiplier, q.z));
    else if (Z)
        b.SetEulerAngles(Vector3(q.x, q.y, delta + q.z + s * multiplier));
    // With no axis chosen, the bone's unchanged rotation still goes to the spine.
    animator->SetSpineLocalRotation(b.rotation());
}

SNOWROLL_REGISTER(RotationSync,
                  {SNOWROLL_FIELD(RotationSync, delta), SNOWROLL_FIELD(RotationSync, multiplier),
                   SNOWROLL_FIELD(RotationSync, bone), SNOWROLL_FIELD(RotationSync, X), SNOWROLL_FIELD(RotationSync, Y),
                   SNOWROLL_FIELD(RotationSync, Z)},
                  {})

}  // namespace snowroll
