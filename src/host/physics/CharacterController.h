#pragma once
// The kinematic character mover: a capsule on a racer's root that moves by a
// displacement, slides along solid colliders outside its own hierarchy and
// stays out of them by a small skin.
#include "host/physics/Collider.h"

namespace snowroll {

class CharacterController : public Collider {
    SNOWROLL_BEHAVIOUR(CharacterController)
public:
    float radius = 0.5f;
    float height = 2.0f;
    float skinWidth = 0.08f;
    float slopeLimit = 45.0f;
    float stepOffset = 0.3f;

    // Moves with collide-and-slide; does nothing while the mover is switched off.
    void Move(const Vector3& displacement);
    // True after a move that ended standing on a walkable surface.
    bool isGrounded() const { return grounded_; }
    // The displacement the last move achieved divided by the physics step time.
    Vector3 velocity() const { return velocity_; }

    Bounds bounds() const override;

private:
    bool grounded_ = false;
    Vector3 velocity_{0, 0, 0};
    friend class PhysicsWorld;
};

}  // namespace snowroll
