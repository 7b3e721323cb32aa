#pragma once
// A rival's navigation. So far only the entry point the match start calls;
// choosing targets comes with the rivals.
#include "host/core/Behaviour.h"

namespace snowroll {

class AIController;

class AIInputController : public Behaviour {
    SNOWROLL_BEHAVIOUR(AIInputController)
public:
    Ref<AIController> AI;

    // Starts wandering on the current stage.
    void StagedAIInitialization();
};

}  // namespace snowroll
