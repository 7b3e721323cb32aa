#pragma once
// The kinematic character mover: a capsule on a racer's root that moves by a
// displacement, slides along solid colliders outside its own hierarchy and
// stays out of them by a small skin.
#include <vector>

#include "host/physics/Collider.h"

namespace snowroll {

class PhysicsWorld;

// A solid surface the last move ran into.
struct ControllerContact {
    Ref<Collider> collider;
    Vector3 point{0};
    Vector3 normal{0};
};

class CharacterController : public Collider {
    SNOWROLL_BEHAVIOUR(CharacterController)
public:
    float radius = 0.5f;
    float height = 2.0f;
    float skinWidth = 0.08f;
    float slopeLimit = 45.0f;  // degrees; steeper surfaces are walls
    float stepOffset = 0.3f;   // ledges touched up to this height above the feet can be climbed

    CharacterController() = default;
    CharacterController(const CharacterController& other);

    // Moves with collide-and-slide; does nothing while the mover is switched off.
    void Move(const Vector3& displacement);
    // True after a move that ended standing on a walkable surface.
    bool isGrounded() const;
    // The displacement the last move achieved divided by the physics step time.
    Vector3 velocity() const { return velocity_; }
    // The solid surfaces the last move ran into, in the order it met them.
    const std::vector<ControllerContact>& contacts() const { return contacts_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    LocalShape localShape() const override;

private:
    // Tries to climb onto a ledge by rising the step height, going across and
    // settling on a walkable top; gives where the capsule's centre lands.
    bool StepUp(PhysicsWorld& physics, const WorldShape& capsule, const Vector3& from, const Vector3& across,
                Vector3& landing) const;

    Vector3 velocity_{0, 0, 0};
    std::vector<ControllerContact> contacts_;
    // The ground probe runs when the flag is first read after a move, from
    // where that move ended: one probe per step however many moves it made.
    Vector3 probeFrom_{0, 0, 0};
    mutable bool groundKnown_ = true;
    mutable bool grounded_ = false;
};

}  // namespace snowroll
