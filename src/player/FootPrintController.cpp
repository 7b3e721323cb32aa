/*
 * Turns distance walked into alternating footprints while a stain lasts. Emit resets the stain,
 * Update measures the way since the last mark and wears the stain down, and Mark takes a print
 * from the pool and places it.
 */
#include "player/FootPrintController.h"

#include "host/core/Log.h"
#include "host/core/World.h"
#include "player/FootPrintHandler.h"
#include "player/FootPrintPoolManager.h"

namespace snowroll {

// Starting with the left foot as the last one makes the right foot first, and the first mark comes
// only after markingDistance from here. A call during a stain restarts it at full opacity.
void FootPrintController::Emit() {
    emit = true;
    fadeVal = 1;
    lastFoot = Foot::Left;
    LastMarkPosition = transform().position();
}

bool FootPrintController::Mark(Foot foot, const GameObject* place) {
    // A scene without a footprint pool (a test stage, a sandbox) shows no footprints.
    FootPrintPoolManager* pools = FootPrintPoolManager::Instance;
    if (!pools) return false;
    if (!place) {
        Log::Error("footprints on {}: no {} foot position", gameObject().name(), foot == Foot::Left ? "left" : "right");
        return false;
    }
    FootPrintHandler* mark = foot == Foot::Left ? pools->GetLeftFoot(fadeVal, currentStainColor)
                                                : pools->GetRightFoot(fadeVal, currentStainColor);
    if (!mark) return false;
    const Transform& at = place->transform();
    mark->transform().SetPosition(at.position());
    // The pitch of 90 lays the mark flat; only the foot's yaw is kept, so a tilted foot still
    // prints level.
    mark->transform().SetEulerAngles(Vector3(90, at.eulerAngles().y, 0));
    return true;
}

void FootPrintController::Update() {
    if (!emit) return;
    const Vector3 here = transform().position();
    // One mark a frame at most, however far the character moved in it.
    if (glm::distance(here, LastMarkPosition) > markingDistance) {
        // The foot after the last one; an empty pool tries the same foot next frame.
        const Foot next = lastFoot == Foot::Left ? Foot::Right : Foot::Left;
        if (Mark(next, (next == Foot::Left ? LeftPos : RightPos).Get())) {
            lastFoot = next;
            LastMarkPosition = here;
        }
    }
    // Worn down after marking, so a mark gets the opacity from before this frame. At 0.02 s a
    // frame it loses 0.01, and the clamp makes it end at exactly 0, which the next test relies on.
    fadeVal = math::Clamp01(fadeVal - 0.5f * Time::deltaTime());
    if (fadeVal == 0) emit = false;
}

SNOWROLL_REGISTER(FootPrintController,
                  {SNOWROLL_FIELD(FootPrintController, markingDistance), SNOWROLL_FIELD(FootPrintController, LeftPos),
                   SNOWROLL_FIELD(FootPrintController, RightPos),
                   SNOWROLL_FIELD(FootPrintController, currentStainColor)},
                  {SNOWROLL_METHOD(FootPrintController, Emit)})

}  // namespace snowroll
