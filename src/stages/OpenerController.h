#pragma once
// A door that slides towards `openTarget` while something stands in its
// trigger volume and back towards `closeTarget` otherwise, closing in on its
// target by a share of the way each frame (frame time × 8, at most all of it).
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class OpenerController : public Behaviour {
    SNOWROLL_BEHAVIOUR(OpenerController)
public:
    Ref<GameObject> openTarget;
    Ref<GameObject> closeTarget;
    Ref<GameObject> Door;
    bool remainOpen = false;

    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace snowroll
