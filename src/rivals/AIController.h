#pragma once
// A rival racer. So far only what the match controller sets up: its walking
// speed, its ball's growth time, its name label, its trail and its navigation.
// The racing itself comes with the rivals.
#include "host/core/Behaviour.h"
#include "host/render/TrailRenderer.h"
#include "host/ui/TextMesh.h"

namespace snowroll {

class AIInputController;

class AIController : public Behaviour {
    SNOWROLL_BEHAVIOUR(AIController)
public:
    static AIController* instance;

    Ref<AIInputController> inputController;
    Ref<TextMesh> Name;
    Ref<TrailRenderer> trailRenderer;
    float Speed = 0;
    float TotalFillTime = 5;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace snowroll
