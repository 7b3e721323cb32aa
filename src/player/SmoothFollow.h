#pragma once
// The race camera: each physics step it stands `distance` behind and `height`
// above its target at the world heading `additionalRotation`, easing heading
// and height, and looks at the target. The finish retargets it, either
// re-anchored onto the thrown ball or sliding over to a winning rival and
// then orbiting it.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class SmoothFollow : public Behaviour {
    SNOWROLL_BEHAVIOUR(SmoothFollow)
public:
    static SmoothFollow* Instance;

    float additionalRotation = 0;
    Ref<GameObject> target;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Re-anchors on newTarget so the camera holds its place, then eases into the
    // framing changed by the three offsets.
    void SetNewTarget(GameObject& newTarget, float rot, float dist, float h);
    // Slides by the displacement between the old and the new target, then orbits the new one.
    void SetNewTarget(GameObject& newTarget);

    bool isMoving() const { return IsMoving; }
    bool isRotating() const { return IsRotating; }

private:
    void Follow(const Transform& followed);

    bool IsMoving = false;
    bool IsRotating = false;
    Vector3 moveTarget{0, 0, 0};
};

}  // namespace snowroll
