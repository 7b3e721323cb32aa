#pragma once
// The physics world: keeps every enabled collider of an active object in a
// broadphase, moves character movers with swept capsules, and after each
// physics step's callbacks sends the trigger reports.
//
// Trigger rules: a pair reports while at least one side is a trigger, the two
// volumes really overlap, and at least one side lies under a moving root (a
// root object carrying a CharacterController, on or off, or a MovableBody).
// Colliders under the same moving root never report to each other. Enter comes
// on the first step of overlap, stay on each later one, exit when it ends or
// when either collider is switched off, deactivated, destroyed or turned
// solid. Within a step: exits first, then enters, then stays, each in the
// order the colliders were first enabled. Each side's report goes to the
// active, enabled behaviours of that collider's own object.
#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/World.h"
#include "host/physics/Collider.h"

namespace snowroll {

class CharacterController;

// A pair of colliders whose overlap has been reported (entered and not left).
struct TriggerOverlap {
    Collider* first = nullptr;
    Collider* second = nullptr;
};

struct SweepHit {
    Collider* collider = nullptr;
    float fraction = 1;  // of the sweep, where the swept shape first touches
    Vector3 point{0};
    Vector3 normal{0};  // away from the surface hit
    float top = 0;      // the highest point of the volume hit
};

// The deepest overlap of a sphere with a solid collider.
struct SphereOverlap {
    Collider* collider = nullptr;
    Vector3 normal{0};  // out of the collider toward the sphere's centre
    float depth = 0;    // how far the sphere reaches into it
};

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world of the running world.
    static PhysicsWorld* Current();

    void PhysicsStep(float stepSeconds) override;

    // Layers kept apart neither report nor block each other.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // ---- debug view
    // The overlaps reported so far and not yet left, in report order.
    std::vector<TriggerOverlap> Overlaps() const;
    size_t ColliderCount() const;

    // ---- used by the colliders and the character mover
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void Remove(Collider& collider);
    // A moving root was marked or unmarked: roots are looked at again next step.
    void MarkRootsChanged() { rootsEpoch_++; }
    // Brings one collider's volume up to date with its transform now.
    void Sync(Collider& collider);
    // Sweeps the mover's capsule from one centre to another; solid colliders
    // outside its hierarchy block, and surfaces it moves along or away from do not.
    bool SweepCapsule(const CharacterController& mover, const WorldShape& capsule, const Vector3& from,
                      const Vector3& to, SweepHit& hit);
    // Whether the mover's capsule, swept down by `drop` from `from` as
    // SweepCapsule sweeps it, lands on a surface whose normal has at least
    // `minNormalY` upwards.
    bool LandsOnWalkable(const CharacterController& mover, const WorldShape& capsule, const Vector3& from, float drop,
                         float minNormalY);
    // Sweeps a sphere for the mover in the same way, stopped only by colliders
    // whose layer is in `layerMask` (bit n for layer n).
    bool SweepSphere(const CharacterController& mover, float radius, const Vector3& from, const Vector3& to,
                     uint32_t layerMask, SweepHit& hit);
    // The deepest of the overlaps of a sphere with the colliders that would stop
    // that sweep; false when it overlaps none of them.
    bool DeepestOverlap(const CharacterController& mover, const Vector3& centre, float radius, uint32_t layerMask,
                        SphereOverlap& overlap);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    unsigned rootsEpoch_ = 1;
};

}  // namespace snowroll
