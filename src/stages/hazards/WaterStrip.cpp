/*
 * Registers the water strip's player and rival classes and the members each one exposes. The
 * connector entries carry the settings and handlers, and the trigger entries carry the
 * mainConnector link that joins them to a connector. The handlers' code comes from the shared
 * bases, so these entries hold no water logic.
 */
#include "stages/hazards/WaterStrip.h"

namespace snowroll {

// The two connectors differ in their lists: the player's has ShowAdOnThisStage and
// UnTriggeringEveryPatch, the rival's has Type and noStageAhead. Type is qualified with the base
// class because the concrete class's Type() hides it. Run-time state such as Triggered and the
// player or rival references is left out of the lists.
SNOWROLL_REGISTER(WaterConnectorController,
                  {SNOWROLL_FIELD(WaterConnectorController, MitigationFactor),
                   SNOWROLL_FIELD(WaterConnectorController, SnowPatch),
                   SNOWROLL_FIELD(WaterConnectorController, ShowAdOnThisStage)},
                  {SNOWROLL_METHOD(WaterConnectorController, TriggeringEveryPatch),
                   SNOWROLL_METHOD(WaterConnectorController, UnTriggeringEveryPatch),
                   SNOWROLL_METHOD(WaterConnectorController, EnteringFirstPatch),
                   SNOWROLL_METHOD(WaterConnectorController, LeavingFirstPatch),
                   SNOWROLL_METHOD(WaterConnectorController, LeavingLastPatch)})
SNOWROLL_REGISTER(WaterFirstPatchTrigger, {SNOWROLL_FIELD(WaterFirstPatchTrigger, mainConnector)}, {})
SNOWROLL_REGISTER(WaterPatchTrigger, {SNOWROLL_FIELD(WaterPatchTrigger, mainConnector)}, {})

SNOWROLL_REGISTER(AI_WaterConnectorController,
                  {SNOWROLL_FIELD(AI_HazardConnectorController, Type),
                   SNOWROLL_FIELD(AI_WaterConnectorController, MitigationFactor),
                   SNOWROLL_FIELD(AI_WaterConnectorController, SnowPatch),
                   SNOWROLL_FIELD(AI_WaterConnectorController, noStageAhead)},
                  {SNOWROLL_METHOD(AI_WaterConnectorController, TriggeringEveryPatch),
                   SNOWROLL_METHOD(AI_WaterConnectorController, EnteringFirstPatch),
                   SNOWROLL_METHOD(AI_WaterConnectorController, LeavingFirstPatch),
                   SNOWROLL_METHOD(AI_WaterConnectorController, LeavingLastPatch)})
SNOWROLL_REGISTER(AI_WaterFirstPatchTrigger,
                  {SNOWROLL_FIELD(AI_HazardFirstPatchTrigger, Type),
                   SNOWROLL_FIELD(AI_WaterFirstPatchTrigger, mainConnector)},
                  {})
SNOWROLL_REGISTER(AI_WaterPatchTrigger, {SNOWROLL_FIELD(AI_WaterPatchTrigger, mainConnector)}, {})

}  // namespace snowroll
