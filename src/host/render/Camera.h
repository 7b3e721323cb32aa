#pragma once
// A camera: looks along its object's forward axis. The main camera is the
// first enabled one tagged "MainCamera", or the first enabled one when none is
// tagged.
#include "host/core/Behaviour.h"

namespace snowroll {

class Camera : public Behaviour {
    SNOWROLL_BEHAVIOUR(Camera)
public:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace snowroll
