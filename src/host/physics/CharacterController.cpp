#include "host/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/physics/PhysicsWorld.h"

namespace snowroll {
namespace {

constexpr int kMaxSlides = 4;
constexpr float kMinMove = 1e-6f;
// How far past the skin the ground probe reaches.
constexpr float kProbeReach = 0.04f;

float WalkableNormalY(float slopeLimit) { return std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * math::Deg2Rad); }

}  // namespace

CharacterController::CharacterController(const CharacterController& other)
    : Collider(other),
      radius(other.radius),
      height(other.height),
      skinWidth(other.skinWidth),
      slopeLimit(other.slopeLimit),
      stepOffset(other.stepOffset) {}

Collider::LocalShape CharacterController::localShape() const {
    return {ShapeKind::Capsule, Vector3(0), radius, height, 1};
}

void CharacterController::Move(const Vector3& displacement) {
    if (!isActiveAndEnabled() || !gameObject().world()) return;
    PhysicsWorld& physics = gameObject().world()->GetSystem<PhysicsWorld>();
    const WorldShape capsule = worldShape();
    const float skin = std::max(0.0f, skinWidth);
    const float walkableY = WalkableNormalY(slopeLimit);
    const float centreToFeet = capsule.halfHeight + capsule.radius;
    const Vector3 start = capsule.position;
    Vector3 position = start;
    Vector3 remaining = displacement;
    contacts_.clear();

    // Collide and slide: advance to the first solid surface (less the skin),
    // then spend what is left of the move along that surface.
    for (int slide = 0; slide < kMaxSlides && glm::length(remaining) > kMinMove; ++slide) {
        SweepHit hit;
        if (!physics.SweepCapsule(*this, capsule, position, position + remaining, hit)) {
            position += remaining;
            break;
        }
        const float distance = glm::length(remaining);
        const Vector3 direction = remaining / distance;
        const float approach = -glm::dot(direction, hit.normal);
        const float reach = hit.fraction * distance;
        const float travel = std::max(0.0f, approach > 1e-3f ? reach - skin / approach : reach);
        position += direction * travel;
        contacts_.push_back({hit.collider, hit.point, hit.normal});

        // A steep surface touched above the step height is a wall: slide along
        // it without climbing.
        Vector3 normal = hit.normal;
        const float feet = position.y - centreToFeet;
        if (normal.y > 0 && normal.y < walkableY && hit.point.y > feet + stepOffset) {
            normal.y = 0;
            if (glm::length(normal) > 1e-4f)
                normal = glm::normalize(normal);
            else
                normal = hit.normal;
        }
        const Vector3 left = remaining - direction * travel;
        remaining = left - normal * glm::dot(left, normal);
    }

    const Vector3 moved = position - start;
    if (moved != Vector3(0)) transform().SetPosition(transform().position() + moved);
    physics.Sync(*this);

    const World* world = gameObject().world();
    const float dt = world->clock().inPhysicsStep ? Time::fixedDeltaTime() : Time::deltaTime();
    velocity_ = dt > 0 ? moved / dt : Vector3(0);
    probeFrom_ = position;
    groundKnown_ = false;
}

bool CharacterController::isGrounded() const {
    if (groundKnown_) return grounded_;
    groundKnown_ = true;
    grounded_ = false;
    World* world = gameObject().world();
    if (!world) return grounded_;
    WorldShape capsule = worldShape();
    capsule.position = probeFrom_;
    const Vector3 below = probeFrom_ - math::Up() * (std::max(0.0f, skinWidth) + kProbeReach);
    SweepHit hit;
    if (world->GetSystem<PhysicsWorld>().SweepCapsule(*this, capsule, probeFrom_, below, hit))
        grounded_ = hit.normal.y >= WalkableNormalY(slopeLimit) - 1e-4f;
    return grounded_;
}

void CharacterController::Awake() {
    if (World* world = gameObject().world()) world->GetSystem<PhysicsWorld>().MarkRootsChanged();
}

void CharacterController::OnEnable() {
    Collider::OnEnable();
    probeFrom_ = worldShape().position;
    groundKnown_ = false;
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    velocity_ = Vector3(0);
    contacts_.clear();
}

void CharacterController::OnDestroy() {
    Collider::OnDestroy();
    if (auto* physics = PhysicsWorld::Current()) physics->MarkRootsChanged();
}

SNOWROLL_REGISTER(CharacterController,
                  {SNOWROLL_FIELD(CharacterController, center), SNOWROLL_FIELD(CharacterController, layer),
                   SNOWROLL_FIELD(CharacterController, radius), SNOWROLL_FIELD(CharacterController, height),
                   SNOWROLL_FIELD(CharacterController, skinWidth), SNOWROLL_FIELD(CharacterController, slopeLimit),
                   SNOWROLL_FIELD(CharacterController, stepOffset)},
                  {})

}  // namespace snowroll
