#include "stages/AI_TrolleyConnectorController.h"

#include "host/physics/Collider.h"
#include "rivals/AIController.h"

namespace snowroll {

void AI_TrolleyConnectorController::OnTriggerEnter(Collider& /*other*/) {}

Routine AI_TrolleyConnectorController::LiftTrolley(AIController& /*playerController*/) { co_return; }

SNOWROLL_REGISTER(AI_TrolleyConnectorController,
                  {SNOWROLL_FIELD(AI_TrolleyConnectorController, Trolley),
                   SNOWROLL_FIELD(AI_TrolleyConnectorController, TrolleyTarget),
                   SNOWROLL_FIELD(AI_TrolleyConnectorController, PlayerTarget),
                   SNOWROLL_FIELD(AI_TrolleyConnectorController, Gate)},
                  {})

}  // namespace snowroll
