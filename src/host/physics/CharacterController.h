#pragma once
// The kinematic character mover: a capsule on a racer's root that moves by a
// displacement, slides along solid colliders outside its own hierarchy and
// stays out of them by a small skin. It may carry a companion sphere, such as
// a ball pushed ahead of it, that walls stop as they stop the capsule.
#include <cstdint>
#include <optional>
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

    // A sphere collider under the mover's root that goes where the mover goes.
    // While `companionActive` is set, each move keeps it a skin clear of the
    // solid colliders on the layers of `companionLayers` (bit n for layer n),
    // sweeping it horizontally with the capsule and sliding both along what it
    // meets; a move first shoves the mover back if a turn or a growth since
    // the last one has put the sphere into such a collider. Floors and stairs
    // stay off those layers, so they never catch it.
    Ref<SphereCollider> companion;
    int companionLayers = 0;
    bool companionActive = true;

    // Moves with collide-and-slide; does nothing while the mover is switched off.
    void Move(const Vector3& displacement);
    // True after a move that ended standing on a walkable surface.
    bool isGrounded() const;
    // The displacement the last move achieved divided by the physics step time
    // (a shove that freed the companion does not count).
    Vector3 velocity() const { return state_->velocity; }
    // The solid surfaces the last move ran into, in the order it met them.
    const std::vector<ControllerContact>& contacts() const { return state_->contacts; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    LocalShape localShape() const override;

private:
    // The companion as it stands now, seen from the capsule's centre.
    struct Carried {
        Vector3 offset{0};
        float radius = 0;
        uint32_t layers = 0;
    };
    std::optional<Carried> CarriedNow(const WorldShape& capsule) const;
    // Collide and slide from `from` by `displacement`; the companion, when
    // given, is swept along horizontally. Gives where the capsule's centre ends.
    Vector3 Slide(PhysicsWorld& physics, const WorldShape& capsule, const Vector3& from, const Vector3& displacement,
                  const Carried* carried);
    // The horizontal shove that puts the companion back on the mover's side of
    // the walls and a skin clear of them.
    Vector3 FreeCompanion(PhysicsWorld& physics, const WorldShape& capsule, const Carried& carried);
    // The horizontal shove that takes the companion, standing at `centre` on
    // the right side of the walls, a skin clear of those it reaches into.
    Vector3 KeepClear(PhysicsWorld& physics, const Vector3& centre, const Carried& carried);
    // Whether the companion can go along with a horizontal displacement.
    bool CompanionClear(PhysicsWorld& physics, const Vector3& centre, const Carried& carried,
                        const Vector3& displacement) const;
    // Tries to climb onto a ledge by rising the step height, going across and
    // settling on a walkable top; gives where the capsule's centre lands.
    bool StepUp(PhysicsWorld& physics, const WorldShape& capsule, const Vector3& from, const Vector3& across,
                Vector3& landing) const;

    // What the moves so far have left; a copy starts afresh.
    struct MoveState {
        Vector3 velocity{0, 0, 0};
        std::vector<ControllerContact> contacts;
        // The ground probe runs when the flag is first read after a move, from
        // where that move ended: one probe per step however many moves it made.
        Vector3 probeFrom{0, 0, 0};
        mutable bool groundKnown = true;
        mutable bool grounded = false;
    };
    LiveState<MoveState> state_;
};

}  // namespace snowroll
