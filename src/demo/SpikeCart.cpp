/*
 * Checks the wheels on every physics step, fits each tyre's mesh to its wheel, and drives the cart
 * on while no wheel has been found switched off.
 */
#include "demo/SpikeCart.h"

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/physics/Collider.h"
#include "host/render/MeshRenderer.h"

namespace snowroll {

void SpikeCart::FixedUpdate() {
    // Runs before the stop test so that tyres still follow their radius after the cart has halted.
    for (WheelCollider* wheel : gameObject().GetComponentsInChildren<WheelCollider>(true)) {
        if (!wheel->enabled()) stopped_ = true;
        if (MeshRenderer* tyre = wheel->GetComponent<MeshRenderer>()) {
            // The radius sets the two round axes; the tyre's thickness, y, is kept.
            const float across = 2 * wheel->radius;
            tyre->size = {across, tyre->size.y, across};
        }
    }
    if (stopped_) return;
    Transform& cart = transform();
    cart.SetPosition(cart.position() + cart.forward() * (speed * Time::deltaTime()));
}

SNOWROLL_REGISTER(SpikeCart, {SNOWROLL_FIELD(SpikeCart, speed)}, {})

}  // namespace snowroll
