#include "stages/TrolleyConnectorController.h"

#include "host/physics/Collider.h"
#include "player/PlayerController.h"

namespace snowroll {

void TrolleyConnectorController::OnTriggerEnter(Collider& /*other*/) {}

Routine TrolleyConnectorController::LiftTrolley(PlayerController& /*playerController*/) { co_return; }

SNOWROLL_REGISTER(TrolleyConnectorController,
                  {SNOWROLL_FIELD(TrolleyConnectorController, Trolley),
                   SNOWROLL_FIELD(TrolleyConnectorController, TrolleyTarget),
                   SNOWROLL_FIELD(TrolleyConnectorController, PlayerTarget),
                   SNOWROLL_FIELD(TrolleyConnectorController, Gate),
                   SNOWROLL_FIELD(TrolleyConnectorController, ShowAdOnThisStage)},
                  {})

}  // namespace snowroll
