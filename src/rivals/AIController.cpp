#include "rivals/AIController.h"

#include "rivals/AIInputController.h"

namespace snowroll {

AIController* AIController::instance = nullptr;

void AIController::Awake() { instance = this; }

void AIController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

SNOWROLL_REGISTER(AIController,
                  {SNOWROLL_FIELD(AIController, inputController), SNOWROLL_FIELD(AIController, Name),
                   SNOWROLL_FIELD(AIController, trailRenderer), SNOWROLL_FIELD(AIController, Speed),
                   SNOWROLL_FIELD(AIController, TotalFillTime)},
                  {})

}  // namespace snowroll
