#pragma once
// Leans a character's upper body with the player's ball: in the animator's
// inverse-kinematics pass the `bone` object is turned about the first chosen
// axis (X, then Y, then Z) by ballSize × multiplier + delta degrees (against
// the axis for X) and its world rotation becomes the spine's local rotation.
// The angle is built from the bone's own quaternion components, so from frame
// to frame it settles near that tilt rather than adding up.
#include "host/anim/Animator.h"
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class PlayerController;

class RotationSync : public Behaviour {
    SNOWROLL_BEHAVIOUR(RotationSync)
private:
    Ref<PlayerController> playerController;

public:
    float delta = 0;

private:
    Ref<Animator> animator;

public:
    float multiplier = 1;
    Ref<GameObject> bone;
    bool X = false;
    bool Y = false;
    bool Z = false;

    void Awake() override;
    void Start() override;

private:
    void OnAnimatorIK(int layer);
};

}  // namespace snowroll
