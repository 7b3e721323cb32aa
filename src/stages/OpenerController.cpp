/*
 * The trigger callbacks only set a flag, and Update reads it to choose the target and move the
 * door.
 */
#include "stages/OpenerController.h"

#include "host/core/Log.h"
#include "host/core/World.h"

namespace snowroll {
namespace {
constexpr float kEaseRate = 8;
}  // namespace

void OpenerController::Start() {
    if (!Door || !openTarget || !closeTarget)
        Log::Error("OpenerController on {}: the door needs Door, openTarget and closeTarget", name());
}

void OpenerController::OnTriggerStay(Collider&) { remainOpen = true; }
// With two bodies inside, one leaving clears the flag until the other's next stay report sets it
// again.
void OpenerController::OnTriggerExit(Collider&) { remainOpen = false; }

void OpenerController::Update() {
    GameObject* target = remainOpen ? openTarget.Get() : closeTarget.Get();
    if (!Door || !target) return;
    Transform& door = Door->transform();
    // At 0.05 s a frame covers 0.4 of the remaining way; from 0.125 s on it covers all of it, so a
    // long frame cannot overshoot.
    const float t = math::Clamp(Time::deltaTime() * kEaseRate, 0.0f, 1.0f);
    door.SetPosition(glm::mix(door.position(), target->transform().position(), t));
}

SNOWROLL_REGISTER(OpenerController,
                  {SNOWROLL_FIELD(OpenerController, openTarget), SNOWROLL_FIELD(OpenerController, closeTarget),
                   SNOWROLL_FIELD(OpenerController, Door), SNOWROLL_FIELD(OpenerController, remainOpen)},
                  {})

}  // namespace snowroll
