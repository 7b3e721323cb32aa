#pragma once
// A second volume placed before the finish. Entering it does nothing; it
// only names the finish it belongs to.
#include "host/core/Behaviour.h"
#include "stages/CompletionStageController.h"

namespace snowroll {

class ComplletionStarterController : public Behaviour {
    SNOWROLL_BEHAVIOUR(ComplletionStarterController)
public:
    Ref<CompletionStageController> mainController;

    void OnTriggerEnter(Collider&) override {}
};

}  // namespace snowroll
