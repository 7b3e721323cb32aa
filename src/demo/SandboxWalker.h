#pragma once
// A racer of the render sandbox: once the start button lets it go it walks
// down the track pushing its ball, which grows and rolls; the steered one
// turns with the finger's drag, up to 60 degrees either way.
#include "host/anim/Animator.h"
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class SandboxWalker : public Behaviour {
    SNOWROLL_BEHAVIOUR(SandboxWalker)
public:
    float speed = 3;
    bool steered = false;
    bool running = false;
    Ref<GameObject> ball;      // the holder, scaled as the ball grows
    Ref<GameObject> ballMesh;  // spun as the ball rolls
    Ref<Animator> animator;

    void Start() override;
    void Update() override;

private:
    void Steer();

    float downX_ = 0;
};

}  // namespace snowroll
