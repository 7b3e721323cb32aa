/*
 * Keeps the camera at a fixed offset from its target, moving it in LateUpdate, once the frame's
 * Update calls are done.
 */
#include "demo/SandboxFollow.h"

namespace snowroll {

SNOWROLL_REGISTER(SandboxFollow, {SNOWROLL_FIELD(SandboxFollow, target)}, {})

void SandboxFollow::LateUpdate() {
    GameObject* t = target.Get();
    if (!t) return;
    // Both offsets run along world axes, so the camera doesn't swing when the target turns.
    const Vector3 focus = t->transform().position() + Vector3(0, 1, 3.5f);
    transform().SetPosition(t->transform().position() + Vector3(0, 6.5f, -7.5f));
    transform().LookAt(focus);
}

}  // namespace snowroll
