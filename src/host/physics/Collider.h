#pragma once
// Collision volumes. A collider follows its object's world transform and scale
// every physics step. A trigger reports contacts (OnTriggerEnter / Stay / Exit
// on the behaviours of both objects); a solid collider blocks character movers.
#include "host/core/Behaviour.h"
#include "host/core/Math.h"

namespace snowroll {

struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};  // half the size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& other) const;
};

class Collider : public Behaviour {
public:
    bool isTrigger = false;
    Vector3 center{0, 0, 0};

    // World-space bounding box of the volume as it stands now.
    virtual Bounds bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Set by the physics world: its private handle for this collider.
    struct Body;
    Body* body = nullptr;

protected:
    Collider() = default;
    Collider(const Collider& other) : Behaviour(other), isTrigger(other.isTrigger), center(other.center) {}
};

class BoxCollider : public Collider {
    SNOWROLL_BEHAVIOUR(BoxCollider)
public:
    Vector3 size{1, 1, 1};
    Bounds bounds() const override;
};

class SphereCollider : public Collider {
    SNOWROLL_BEHAVIOUR(SphereCollider)
public:
    float radius = 0.5f;
    Bounds bounds() const override;
    // The radius as the world sees it (the largest axis of the world scale).
    float worldRadius() const;
};

class CapsuleCollider : public Collider {
    SNOWROLL_BEHAVIOUR(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = X, 1 = Y, 2 = Z
    Bounds bounds() const override;
};

// A stand-in for a vehicle wheel: only its radius matters to the game.
class WheelCollider : public Collider {
    SNOWROLL_BEHAVIOUR(WheelCollider)
public:
    float radius = 0.5f;
    Bounds bounds() const override;
};

// Marks the root of a hierarchy that moves without a character mover, so its
// colliders report contacts with static triggers.
class MovableBody : public Behaviour {
    SNOWROLL_BEHAVIOUR(MovableBody)
};

}  // namespace snowroll
