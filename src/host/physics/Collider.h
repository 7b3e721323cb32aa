#pragma once
// Collision volumes. A collider follows its object's world transform and scale
// every physics step. A trigger reports contacts (OnTriggerEnter / Stay / Exit
// on the behaviours of the collider's own object and of the other collider's
// object); a solid collider blocks character movers.
#include "host/core/Behaviour.h"
#include "host/core/LiveState.h"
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

enum class ShapeKind { Box, Sphere, Capsule };

// A collider's volume placed in the world, with its object's scale applied.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 halfExtents{0};  // box
    float radius = 0;        // sphere and capsule
    float halfHeight = 0;    // capsule: half the distance between its two end spheres' centres
    int axis = 1;            // capsule: the local axis it lies along

    Vector3 AxisDirection() const;
    Bounds bounds() const;
};

class Collider : public Behaviour {
public:
    bool isTrigger = false;
    Vector3 center{0, 0, 0};
    // Collision layer 0–31; PhysicsWorld::IgnoreLayerCollision keeps two layers apart.
    int layer = 0;

    void SetTrigger(bool trigger) { isTrigger = trigger; }
    void SetCenter(const Vector3& c);

    // World-space bounding box of the volume as it stands now.
    Bounds bounds() const;
    // The volume as it stands now in the world.
    WorldShape worldShape() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The physics world's private record of this collider.
    struct Body;

protected:
    Collider() { isCollider_ = true; }
    Collider(const Collider&) = default;

    // The volume in the object's own space, before its transform and scale.
    struct LocalShape {
        ShapeKind kind;
        Vector3 size{0};    // box
        float radius = 0;   // sphere, capsule
        float height = 0;   // capsule: end to end
        int direction = 1;  // capsule axis
        bool operator==(const LocalShape&) const = default;
    };
    virtual LocalShape localShape() const = 0;
    // Places the volume again now. Colliders under a moving root are placed
    // every step; a still collider only when its transform chain moves, so a
    // change of its fields goes through the setters.
    void VolumeChanged();

private:
    friend class PhysicsWorld;
    LiveState<Body*> body_;
};

class BoxCollider : public Collider {
    SNOWROLL_BEHAVIOUR(BoxCollider)
public:
    Vector3 size{1, 1, 1};
    void SetSize(const Vector3& s) {
        size = s;
        VolumeChanged();
    }

protected:
    LocalShape localShape() const override;
};

class SphereCollider : public Collider {
    SNOWROLL_BEHAVIOUR(SphereCollider)
public:
    float radius = 0.5f;
    // The radius as the world sees it (the largest axis of the world scale).
    float worldRadius() const;
    void SetRadius(float r) {
        radius = r;
        VolumeChanged();
    }

protected:
    LocalShape localShape() const override;
};

class CapsuleCollider : public Collider {
    SNOWROLL_BEHAVIOUR(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = X, 1 = Y, 2 = Z
    void SetRadius(float r) {
        radius = r;
        VolumeChanged();
    }
    void SetHeight(float h) {
        height = h;
        VolumeChanged();
    }

protected:
    LocalShape localShape() const override;
};

// A stand-in for a vehicle wheel: only its radius matters to the game. It
// touches other volumes as a sphere of that radius.
class WheelCollider : public Collider {
    SNOWROLL_BEHAVIOUR(WheelCollider)
public:
    float radius = 0.5f;
    void SetRadius(float r) {
        radius = r;
        VolumeChanged();
    }

protected:
    LocalShape localShape() const override;
};

// Marks the root of a hierarchy that moves without a character mover, so its
// colliders report contacts with static triggers.
class MovableBody : public Behaviour {
    SNOWROLL_BEHAVIOUR(MovableBody)
public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace snowroll
