#include "player/SmoothFollow.h"

#include "host/core/World.h"

namespace snowroll {

SmoothFollow* SmoothFollow::Instance = nullptr;

void SmoothFollow::Awake() {
    // The first camera rig stays; a second one removes itself.
    if (Instance && Instance != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void SmoothFollow::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SmoothFollow::FixedUpdate() {
    const float h = Time::deltaTime();
    // 1. Slide: nothing but the slide until the camera arrives, then the orbit begins.
    if (IsMoving) {
        transform().SetPosition(math::MoveTowards(transform().position(), moveTarget, 100 * h));
        if (target) transform().LookAt(target->transform().position());
        if (transform().position() == moveTarget) {
            IsMoving = false;
            IsRotating = true;
        }
        return;
    }
    // 2. Orbit: the heading turns 90 degrees a second, without end.
    if (IsRotating) additionalRotation += 90 * h;
    // 3. Follow.
    if (target) Follow(target->transform());
}

void SmoothFollow::Follow(const Transform& followed) {
    const float h = Time::deltaTime();
    const Vector3 targetPosition = followed.position();
    // 1. Where the camera wants to be.
    const float wantedYaw = additionalRotation;
    const float wantedHeight = targetPosition.y + height;
    // 2. Where it is.
    const float currentYaw = transform().eulerAngles().y;
    const float currentHeight = transform().position().y;
    // 3. Ease the heading the short way around.
    float d = math::Repeat(wantedYaw - currentYaw, 360);
    if (d > 180) d -= 360;
    const float newYaw = currentYaw + d * math::Clamp01(rotationDamping * h);
    // 4. Ease the height.
    const float newHeight = currentHeight + (wantedHeight - currentHeight) * math::Clamp01(heightDamping * h);
    // 5. Stand `distance` behind the target along the new heading.
    Vector3 position = targetPosition - (math::Euler(0, newYaw, 0) * math::Forward()) * distance;
    // 6. At the new height.
    position.y = newHeight;
    transform().SetPosition(position);
    // 7. Look at the target.
    transform().LookAt(targetPosition);
}

void SmoothFollow::SetNewTarget(GameObject& newTarget, float rot, float dist, float h) {
    const Vector3 newPosition = newTarget.transform().position();
    const Vector3 oldPosition = target ? target->transform().position() : newPosition;
    // 1.-2. Hold the camera where it was relative to the track.
    distance += newPosition.z - oldPosition.z;
    height += oldPosition.y - newPosition.y;
    // 3. Follow the new target.
    target = &newTarget;
    // 4. Then ease into the new framing.
    additionalRotation += rot;
    distance += dist;
    height += h;
}

void SmoothFollow::SetNewTarget(GameObject& newTarget) {
    const Vector3 newPosition = newTarget.transform().position();
    const Vector3 oldPosition = target ? target->transform().position() : newPosition;
    IsMoving = true;
    moveTarget = transform().position() + (newPosition - oldPosition);
    target = &newTarget;
}

SNOWROLL_REGISTER(SmoothFollow,
                  {SNOWROLL_FIELD(SmoothFollow, additionalRotation), SNOWROLL_FIELD(SmoothFollow, target),
                   SNOWROLL_FIELD(SmoothFollow, distance), SNOWROLL_FIELD(SmoothFollow, height),
                   SNOWROLL_FIELD(SmoothFollow, heightDamping), SNOWROLL_FIELD(SmoothFollow, rotationDamping)},
                  {})

}  // namespace snowroll
