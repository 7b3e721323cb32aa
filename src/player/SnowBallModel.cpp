/*
 * Stateless helpers around a ball holder's scale: a racer passes Size to Growth and the result to
 * AddToScale, which clamps through SetScale.
 */
#include "player/SnowBallModel.h"

namespace snowroll::snowball {

float Size(const GameObject* holder) { return holder ? holder->transform().localScale().x : 0.0f; }

void SetScale(GameObject* holder, const Vector3& scale, float minSize, float maxSize) {
    // Asking for 0 leaves the ball at minSize, not at nothing.
    if (!holder) return;
    holder->transform().SetLocalScale(Vector3(math::Clamp(scale.x, minSize, maxSize),
                                              math::Clamp(scale.y, minSize, maxSize),
                                              math::Clamp(scale.z, minSize, maxSize)));
}

void AddToScale(GameObject* holder, float amount, float minSize, float maxSize) {
    if (holder) SetScale(holder, holder->transform().localScale() + Vector3(amount), minSize, maxSize);
}

float Growth(float size, float maxSize, float fillTime, float velocityFactor, float step) {
    // Also keeps the division below from dividing by zero.
    if (fillTime <= 0) return 0;
    // With max 4, fill time 5, factor 1 and step 0.02, size 2 grows by 0.008 and size 0.5 by
    // 0.028.
    const float g = (step / fillTime) * velocityFactor * (maxSize - size);
    return size < 1 ? 2 * g : g;
}

void PlayBurst(ParticleSystem* burst, const GameObject* holder) {
    if (!burst || !holder) return;
    Transform& place = burst->transform();
    place.SetPosition(holder->transform().position());
    // The offset builds on the local position that the line above produced, so the order matters.
    place.SetLocalPosition(place.localPosition() + Vector3(0, 0, 1.5f));
    burst->Play();
}

Vector3 TopOfBall(const MeshRenderer& reference) {
    const Bounds top = reference.bounds();
    return {top.center.x, top.center.y + top.extents.y, top.center.z};
}

}  // namespace snowroll::snowball
