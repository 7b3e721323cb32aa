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

// How far along a sweep the capsule may go before it is a skin away from the
// surface it hit.
float TravelBeforeSkin(const SweepHit& hit, const Vector3& direction, float distance, float skin) {
    const float approach = -glm::dot(direction, hit.normal);
    const float reach = hit.fraction * distance;
    return std::max(0.0f, approach > 1e-3f ? reach - skin / approach : reach);
}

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

bool CharacterController::StepUp(PhysicsWorld& physics, const WorldShape& capsule, const Vector3& from,
                                 const Vector3& across, Vector3& landing) const {
    const float skin = std::max(0.0f, skinWidth);
    const float acrossLength = glm::length(across);
    if (stepOffset <= 0 || acrossLength <= kMinMove) return false;

    // Rise by the step height, go across, then settle onto a walkable top.
    SweepHit hit;
    float rise = stepOffset;
    if (physics.SweepCapsule(*this, capsule, from, from + math::Up() * stepOffset, hit))
        rise = TravelBeforeSkin(hit, math::Up(), stepOffset, skin);
    if (rise <= kMinMove) return false;
    const Vector3 raised = from + math::Up() * rise;
    const Vector3 direction = across / acrossLength;
    float advance = acrossLength;
    if (physics.SweepCapsule(*this, capsule, raised, raised + across, hit))
        advance = TravelBeforeSkin(hit, direction, acrossLength, skin);
    if (advance <= kMinMove) return false;
    const Vector3 ahead = raised + direction * advance;
    const float drop = rise + skin + kProbeReach;
    if (!physics.SweepCapsule(*this, capsule, ahead, ahead - math::Up() * drop, hit)) return false;
    if (hit.normal.y < WalkableNormalY(slopeLimit)) return false;
    landing = ahead - math::Up() * TravelBeforeSkin(hit, -math::Up(), drop, skin);
    return true;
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
    bool stepped = false;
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
        const float travel = TravelBeforeSkin(hit, direction, distance, skin);
        position += direction * travel;
        contacts_.push_back({hit.collider, hit.point, hit.normal});
        const Vector3 left = remaining - direction * travel;

        // A surface steeper than the slope limit is a wall. A ledge whose top is
        // no higher than the step height above the feet may be stepped onto.
        Vector3 normal = hit.normal;
        if (normal.y < walkableY) {
            const Vector3 across(left.x, 0, left.z);
            Vector3 landing;
            const float feet = position.y - centreToFeet;
            if (!stepped && hit.point.y <= feet + stepOffset && hit.top <= feet + stepOffset + skin &&
                StepUp(physics, capsule, position, across, landing)) {
                stepped = true;
                const Vector3 gone = landing - position;
                position = landing;
                remaining = Vector3(0, left.y, 0) + across - Vector3(gone.x, 0, gone.z);
                continue;
            }
            // Walking into it does not climb it; falling onto it slides down.
            if (normal.y > 0 && direction.y > -0.5f) {
                normal.y = 0;
                normal = glm::length(normal) > 1e-4f ? glm::normalize(normal) : hit.normal;
            }
        }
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
