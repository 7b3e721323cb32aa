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
// The companion is shoved back only when it has come this much closer than the skin.
constexpr float kMinShove = 1e-3f;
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

// The horizontal part of a surface normal as a unit vector, or the fallback
// when the surface is nearly level.
Vector3 Flat(const Vector3& normal, const Vector3& fallback) {
    const Vector3 flat(normal.x, 0, normal.z);
    const float length = glm::length(flat);
    return length > 1e-3f ? flat / length : fallback;
}

}  // namespace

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

std::optional<CharacterController::Carried> CharacterController::CarriedNow(const WorldShape& capsule) const {
    if (!companionActive || !companion || companionLayers == 0) return std::nullopt;
    if (!companion->gameObject().activeInHierarchy()) return std::nullopt;
    const WorldShape sphere = companion->worldShape();
    if (sphere.radius <= kMinMove) return std::nullopt;
    return Carried{sphere.position - capsule.position, sphere.radius, static_cast<uint32_t>(companionLayers)};
}

bool CharacterController::CompanionClear(PhysicsWorld& physics, const Vector3& centre, const Carried& carried,
                                         const Vector3& displacement) const {
    const Vector3 across(displacement.x, 0, displacement.z);
    if (glm::length(across) <= kMinMove) return true;
    SweepHit hit;
    return !physics.SweepSphere(*this, carried.radius, centre, centre + across, carried.layers, hit);
}

Vector3 CharacterController::FreeCompanion(PhysicsWorld& physics, const WorldShape& capsule, const Carried& carried) {
    const float skin = std::max(0.0f, skinWidth);
    const Vector3 centre = capsule.position + carried.offset;
    Vector3 shove(0);

    // 1. A sphere no wider than the capsule, swept from the capsule's axis out
    //    to the companion's centre at its height, finds a wall standing between
    //    them: the companion goes back to the mover's side of it.
    const Vector3 axis(capsule.position.x, centre.y, capsule.position.z);
    const Vector3 out = centre - axis;
    const float reach = glm::length(out);
    const float probe = std::min(carried.radius, capsule.radius);
    SweepHit hit;
    if (reach > kMinMove && physics.SweepSphere(*this, probe, axis, centre, carried.layers, hit)) {
        const Vector3 normal = Flat(hit.normal, -out / reach);
        const Vector3 touching = axis + out * hit.fraction;
        // How far the centre stands out from the face the probe touched.
        const float clearance = glm::dot(centre - touching, normal) + probe;
        state_->contacts.push_back({hit.collider, hit.point, normal});
        shove += normal * std::max(0.0f, carried.radius + skin - clearance);
    }
    // 2. Then out of whatever it still reaches into.
    return shove + KeepClear(physics, centre + shove, carried);
}

Vector3 CharacterController::KeepClear(PhysicsWorld& physics, const Vector3& centre, const Carried& carried) {
    const float skin = std::max(0.0f, skinWidth);
    Vector3 shove(0);
    for (int i = 0; i < kMaxSlides; ++i) {
        SphereOverlap overlap;
        if (!physics.DeepestOverlap(*this, centre + shove, carried.radius + skin, carried.layers, overlap) ||
            overlap.depth < kMinShove)
            break;
        const Vector3 flat(overlap.normal.x, 0, overlap.normal.z);
        const float sideways = glm::length(flat);
        if (sideways < 0.2f) break;  // it rests on top: no sideways shove frees it
        state_->contacts.push_back(
            {overlap.collider, centre + shove - overlap.normal * carried.radius, overlap.normal});
        shove += flat * (overlap.depth / (sideways * sideways));
    }
    return shove;
}

Vector3 CharacterController::Slide(PhysicsWorld& physics, const WorldShape& capsule, const Vector3& from,
                                   const Vector3& displacement, const Carried* carried) {
    const float skin = std::max(0.0f, skinWidth);
    const float walkableY = WalkableNormalY(slopeLimit);
    const float centreToFeet = capsule.halfHeight + capsule.radius;
    Vector3 position = from;
    Vector3 remaining = displacement;
    bool stepped = false;

    // Collide and slide: advance to the first solid surface (less the skin),
    // then spend what is left of the move along that surface.
    for (int slide = 0; slide < kMaxSlides && glm::length(remaining) > kMinMove; ++slide) {
        const float distance = glm::length(remaining);
        const Vector3 direction = remaining / distance;
        SweepHit hit;
        const bool blocked = physics.SweepCapsule(*this, capsule, position, position + remaining, hit);
        const float share = blocked ? TravelBeforeSkin(hit, direction, distance, skin) / distance : 1.0f;

        // The companion goes along horizontally; a wall it meets first is what
        // this slide runs into, and both slide along its face.
        if (carried) {
            const Vector3 across(remaining.x, 0, remaining.z);
            const float acrossLength = glm::length(across);
            const Vector3 centre = position + carried->offset;
            SweepHit wall;
            if (acrossLength > kMinMove &&
                physics.SweepSphere(*this, carried->radius, centre, centre + across, carried->layers, wall)) {
                const Vector3 acrossDirection = across / acrossLength;
                wall.normal = Flat(wall.normal, -acrossDirection);
                const float wallShare = TravelBeforeSkin(wall, acrossDirection, acrossLength, skin) / acrossLength;
                if (wallShare < share) {
                    position += remaining * wallShare;
                    state_->contacts.push_back({wall.collider, wall.point, wall.normal});
                    const Vector3 left = remaining * (1 - wallShare);
                    remaining = left - wall.normal * glm::dot(left, wall.normal);
                    continue;
                }
            }
        }
        if (!blocked) {
            position += remaining;
            break;
        }
        const float travel = share * distance;
        position += direction * travel;
        state_->contacts.push_back({hit.collider, hit.point, hit.normal});
        const Vector3 left = remaining - direction * travel;

        // A surface steeper than the slope limit is a wall. A ledge whose top is
        // no higher than the step height above the feet may be stepped onto,
        // when the companion can go along.
        Vector3 normal = hit.normal;
        if (normal.y < walkableY) {
            const Vector3 across(left.x, 0, left.z);
            Vector3 landing;
            const float feet = position.y - centreToFeet;
            if (!stepped && hit.point.y <= feet + stepOffset && hit.top <= feet + stepOffset + skin &&
                StepUp(physics, capsule, position, across, landing) &&
                (!carried || CompanionClear(physics, position + carried->offset, *carried, landing - position))) {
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
    return position;
}

void CharacterController::Move(const Vector3& displacement) {
    if (!isActiveAndEnabled() || !gameObject().world()) return;
    PhysicsWorld& physics = gameObject().world()->GetSystem<PhysicsWorld>();
    const WorldShape capsule = worldShape();
    const Vector3 start = capsule.position;
    state_->contacts.clear();

    // A turn or a growth since the last move may have put the companion into
    // a wall: the mover is shoved back before it walks.
    const std::optional<Carried> carried = CarriedNow(capsule);
    Vector3 position = start;
    if (carried) {
        const Vector3 shove = FreeCompanion(physics, capsule, *carried);
        if (glm::length(shove) > kMinMove) position = Slide(physics, capsule, position, shove, nullptr);
    }
    const Vector3 walkedFrom = position;
    position = Slide(physics, capsule, position, displacement, carried ? &*carried : nullptr);
    // A walk that ends closer to a wall than the skin, unstopped by the sweep,
    // steps back from it.
    if (carried) {
        const Vector3 back = KeepClear(physics, position + carried->offset, *carried);
        if (glm::length(back) > kMinMove) position = Slide(physics, capsule, position, back, nullptr);
    }

    const Vector3 moved = position - start;
    if (moved != Vector3(0)) transform().SetPosition(transform().position() + moved);
    physics.Sync(*this);

    const World* world = gameObject().world();
    const float dt = world->clock().inPhysicsStep ? Time::fixedDeltaTime() : Time::deltaTime();
    state_->velocity = dt > 0 ? (position - walkedFrom) / dt : Vector3(0);
    state_->probeFrom = position;
    state_->groundKnown = false;
}

bool CharacterController::isGrounded() const {
    if (state_->groundKnown) return state_->grounded;
    state_->groundKnown = true;
    state_->grounded = false;
    World* world = gameObject().world();
    if (!world) return state_->grounded;
    WorldShape capsule = worldShape();
    capsule.position = state_->probeFrom;
    state_->grounded = world->GetSystem<PhysicsWorld>().LandsOnWalkable(
        *this, capsule, state_->probeFrom, std::max(0.0f, skinWidth) + kProbeReach, WalkableNormalY(slopeLimit) - 1e-4f);
    return state_->grounded;
}

void CharacterController::Awake() {
    if (World* world = gameObject().world()) world->GetSystem<PhysicsWorld>().MarkRootsChanged();
}

void CharacterController::OnEnable() {
    Collider::OnEnable();
    state_->probeFrom = worldShape().position;
    state_->groundKnown = false;
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    state_->velocity = Vector3(0);
    state_->contacts.clear();
}

void CharacterController::OnDestroy() {
    Collider::OnDestroy();
    if (auto* physics = PhysicsWorld::Current()) physics->MarkRootsChanged();
}

SNOWROLL_REGISTER(CharacterController,
                  {SNOWROLL_FIELD(CharacterController, center), SNOWROLL_FIELD(CharacterController, layer),
                   SNOWROLL_FIELD(CharacterController, radius), SNOWROLL_FIELD(CharacterController, height),
                   SNOWROLL_FIELD(CharacterController, skinWidth), SNOWROLL_FIELD(CharacterController, slopeLimit),
                   SNOWROLL_FIELD(CharacterController, stepOffset), SNOWROLL_FIELD(CharacterController, companion),
                   SNOWROLL_FIELD(CharacterController, companionLayers),
                   SNOWROLL_FIELD(CharacterController, companionActive)},
                  {})

}  // namespace snowroll
