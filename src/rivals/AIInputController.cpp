#include "rivals/AIInputController.h"

#include "rivals/AIController.h"

namespace snowroll {

void AIInputController::StagedAIInitialization() {}

SNOWROLL_REGISTER(AIInputController, {SNOWROLL_FIELD(AIInputController, AI)},
                  {SNOWROLL_METHOD(AIInputController, StagedAIInitialization)})

}  // namespace snowroll
