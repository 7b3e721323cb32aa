#pragma once
// A rigid follower: keeps the main camera at a fixed offset from its target.
// It idles while it has no target, and stops for good once the camera is
// handed to the follow rig.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class CameraController : public Behaviour {
    SNOWROLL_BEHAVIOUR(CameraController)
public:
    static CameraController* Instance;

    Ref<GameObject> target;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Both are bound by name: a button passes the object as its call's objectArgument.
    void SetTarget(GameObject& newTarget);
    void Moveto2ndPosture(GameObject& newTarget);

private:
    Vector3 CamOffset{0, 0, 0};
    bool overridePos = false;
};

}  // namespace snowroll
