/*
 * Turns a collider's own fields and its object's transform into a volume in the world, and keeps
 * the physics world's record of that volume in step. Each concrete collider only describes itself
 * through localShape(); worldShape() adds position, rotation and scale, and bounds() boxes the
 * result. Enabling attaches the collider, disabling detaches it but keeps its record, and
 * destroying it removes the record. The setters end in VolumeChanged(), because a still collider
 * is otherwise not placed again promptly.
 */
#include "host/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/physics/PhysicsWorld.h"

namespace snowroll {

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes that only share a face, edge or corner count as meeting.
bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 d = glm::abs(center - other.center), reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

Vector3 WorldShape::AxisDirection() const {
    Vector3 local(0);
    local[axis] = 1;
    return rotation * local;
}

Bounds WorldShape::bounds() const {
    switch (kind) {
        case ShapeKind::Box: {
            const glm::mat3 r = glm::mat3_cast(rotation);
            // Each column of the matrix is a box axis in the world, so summing their absolute
            // parts gives the tightest upright box. Half extents of 1, turned 45 degrees about Y,
            // reach 0.707 + 0.707 = 1.414 along X and Z.
            const Vector3 e =
                glm::abs(r[0]) * halfExtents.x + glm::abs(r[1]) * halfExtents.y + glm::abs(r[2]) * halfExtents.z;
            return {position, e};
        }
        case ShapeKind::Sphere:
            return {position, Vector3(radius)};
        case ShapeKind::Capsule:
            return {position, glm::abs(AxisDirection()) * halfHeight + Vector3(radius)};
    }
    return {position, Vector3(0)};
}

WorldShape Collider::worldShape() const {
    const LocalShape local = localShape();
    const Transform& t = transform();
    // Mirrored objects have negative scales; lengths need the absolute value, while the centre
    // below goes through the full matrix and keeps the mirroring.
    const Vector3 scale = glm::abs(t.lossyScale());
    WorldShape shape;
    shape.kind = local.kind;
    shape.position = Vector3(t.localToWorldMatrix() * glm::vec4(center, 1));
    shape.rotation = t.rotation();
    switch (local.kind) {
        case ShapeKind::Box:
            shape.halfExtents = glm::abs(local.size) * scale * 0.5f;
            break;
        case ShapeKind::Sphere:
            // The volume stays round under uneven scale: radius 0.5 at scale (1, 2, 3) becomes
            // 1.5.
            shape.radius = std::fabs(local.radius) * std::max({scale.x, scale.y, scale.z});
            break;
        case ShapeKind::Capsule: {
            // The direction indexes the scale below, so it must lie within 0 to 2.
            const int axis = std::clamp(local.direction, 0, 2);
            shape.axis = axis;
            shape.radius = std::fabs(local.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            // Height includes both round ends: height 2 and radius 0.5 leave 1 - 0.5 = 0.5. A
            // capsule shorter than its diameter becomes a sphere, never a negative length.
            shape.halfHeight = std::max(0.0f, std::fabs(local.height) * scale[axis] * 0.5f - shape.radius);
            break;
        }
    }
    return shape;
}

Bounds Collider::bounds() const { return worldShape().bounds(); }

void Collider::SetCenter(const Vector3& c) {
    center = c;
    VolumeChanged();
}

void Collider::VolumeChanged() {
    // Before the first enabling there is no record to update; attaching places the volume from the
    // fields as they are then.
    if (!body_.get()) return;
    if (auto* physics = PhysicsWorld::Current()) physics->Sync(*this);
}

void Collider::OnEnable() {
    if (World* world = gameObject().world()) world->GetSystem<PhysicsWorld>().Attach(*this);
}

void Collider::OnDisable() {
    if (World* world = gameObject().world())
        if (auto* physics = world->FindSystem<PhysicsWorld>()) physics->Detach(*this);
}

// Removal reports exits for overlaps still open, so it has to run while this collider exists.
void Collider::OnDestroy() {
    if (!body_.get()) return;
    if (auto* physics = PhysicsWorld::Current()) physics->Remove(*this);
}

Collider::LocalShape BoxCollider::localShape() const { return {ShapeKind::Box, size}; }

Collider::LocalShape SphereCollider::localShape() const { return {ShapeKind::Sphere, Vector3(0), radius}; }

float SphereCollider::worldRadius() const { return worldShape().radius; }

Collider::LocalShape CapsuleCollider::localShape() const {
    return {ShapeKind::Capsule, Vector3(0), radius, height, direction};
}

Collider::LocalShape WheelCollider::localShape() const { return {ShapeKind::Sphere, Vector3(0), radius}; }

// Whether a root moves is remembered with each collider's record, so a new marker has to be
// announced.
void MovableBody::Awake() {
    if (World* world = gameObject().world()) world->GetSystem<PhysicsWorld>().MarkRootsChanged();
}

void MovableBody::OnDestroy() {
    if (auto* physics = PhysicsWorld::Current()) physics->MarkRootsChanged();
}

SNOWROLL_REGISTER(BoxCollider,
                  {SNOWROLL_FIELD(BoxCollider, isTrigger), SNOWROLL_FIELD(BoxCollider, center),
                   SNOWROLL_FIELD(BoxCollider, layer), SNOWROLL_FIELD(BoxCollider, size)},
                  {})
SNOWROLL_REGISTER(SphereCollider,
                  {SNOWROLL_FIELD(SphereCollider, isTrigger), SNOWROLL_FIELD(SphereCollider, center),
                   SNOWROLL_FIELD(SphereCollider, layer), SNOWROLL_FIELD(SphereCollider, radius)},
                  {})
SNOWROLL_REGISTER(CapsuleCollider,
                  {SNOWROLL_FIELD(CapsuleCollider, isTrigger), SNOWROLL_FIELD(CapsuleCollider, center),
                   SNOWROLL_FIELD(CapsuleCollider, layer), SNOWROLL_FIELD(CapsuleCollider, radius),
                   SNOWROLL_FIELD(CapsuleCollider, height), SNOWROLL_FIELD(CapsuleCollider, direction)},
                  {})
SNOWROLL_REGISTER(WheelCollider,
                  {SNOWROLL_FIELD(WheelCollider, isTrigger), SNOWROLL_FIELD(WheelCollider, center),
                   SNOWROLL_FIELD(WheelCollider, layer), SNOWROLL_FIELD(WheelCollider, radius)},
                  {})
SNOWROLL_REGISTER(MovableBody, {}, {})

}  // namespace snowroll
