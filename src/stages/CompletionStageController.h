#pragma once
// The finish: a trigger volume across the end of the track. The first racer
// to enter decides the match. The player walks onto `PlayerTarget`, turns and
// throws its ball over the numbered patches, and the level is completed 3 s
// later; a rival drops its ball and dances while the camera slides over and
// orbits it, and the level is failed. Later rivals are only marked arrived.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class PlayerController;
class AIController;

class CompletionStageController : public Behaviour {
    SNOWROLL_BEHAVIOUR(CompletionStageController)
public:
    Ref<GameObject> PlayerTarget;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    Routine MovingToTarget(Ref<PlayerController> playerController);
    void StayAndDance(AIController& referencePlayer);

    bool isTriggered() const { return Triggered; }

private:
    bool Triggered = false;
};

}  // namespace snowroll
