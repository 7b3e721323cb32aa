/*
 * Moves the main camera, which need not be this object, after the frame's updates. SetTarget fixes
 * the offset that LateUpdate then applies unchanged, and Moveto2ndPosture ends this for good and
 * passes its target to SmoothFollow.
 */
#include "player/CameraController.h"

#include "host/core/Log.h"
#include "host/render/Camera.h"
#include "match/GameController.h"
#include "player/SmoothFollow.h"

namespace snowroll {

CameraController* CameraController::Instance = nullptr;

void CameraController::Awake() { Instance = this; }

void CameraController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CameraController::LateUpdate() {
    // A missing match controller counts as paused.
    const bool paused = !GameController::Instance || GameController::Instance->GameMode == Mode::Pause;
    if (paused || overridePos || !target) return;
    if (Camera* camera = Camera::main()) camera->transform().SetPosition(target->transform().position() + CamOffset);
}

void CameraController::SetTarget(GameObject& newTarget) {
    target = &newTarget;
    // Measured once, from where this object stands at the call: at (0, 10, -8) with the target at
    // (0, 0, 2) the offset is (0, 10, -10).
    CamOffset = transform().position() - newTarget.transform().position();
}

void CameraController::Moveto2ndPosture(GameObject& newTarget) {
    // Set before the lookup, so this follower lets go even when no SmoothFollow is found.
    overridePos = true;
    if (SmoothFollow* follow = GetComponent<SmoothFollow>())
        follow->target = &newTarget;
    else
        Log::Error("CameraController on {}: no SmoothFollow on the same object to hand the camera to", name());
}

SNOWROLL_REGISTER(CameraController, {SNOWROLL_FIELD(CameraController, target)},
                  {SNOWROLL_METHOD(CameraController, SetTarget), SNOWROLL_METHOD(CameraController, Moveto2ndPosture)})

}  // namespace snowroll
