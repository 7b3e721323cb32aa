/*
 * Registers the stair strip's player and rival classes together with their exposed members. Both
 * connectors expose a toll factor, the SnowPatch row and the entry and exit handlers; the triggers
 * expose mainConnector, through which they reach those handlers. No stair-specific logic is added
 * here.
 */
#include "stages/hazards/StairStrip.h"

namespace snowroll {

// A field added to a connector needs its own entry in these lists to be registered with the rest.
// Type is taken from the rival base classes, as the concrete class's Type() hides the field; the
// rival's patch trigger has no Type, since it finds its rival on the body that entered.
SNOWROLL_REGISTER(StairConnectorController,
                  {SNOWROLL_FIELD(StairConnectorController, MitigationFactor),
                   SNOWROLL_FIELD(StairConnectorController, SnowPatch),
                   SNOWROLL_FIELD(StairConnectorController, ShowAdOnThisStage)},
                  {SNOWROLL_METHOD(StairConnectorController, TriggeringEveryPatch),
                   SNOWROLL_METHOD(StairConnectorController, UnTriggeringEveryPatch),
                   SNOWROLL_METHOD(StairConnectorController, EnteringFirstPatch),
                   SNOWROLL_METHOD(StairConnectorController, LeavingFirstPatch),
                   SNOWROLL_METHOD(StairConnectorController, LeavingLastPatch)})
SNOWROLL_REGISTER(StairFirstPatchTrigger, {SNOWROLL_FIELD(StairFirstPatchTrigger, mainConnector)}, {})
SNOWROLL_REGISTER(StairPatchTrigger, {SNOWROLL_FIELD(StairPatchTrigger, mainConnector)}, {})

SNOWROLL_REGISTER(AI_StairConnectorController,
                  {SNOWROLL_FIELD(AI_HazardConnectorController, Type),
                   SNOWROLL_FIELD(AI_StairConnectorController, MitigationFactor),
                   SNOWROLL_FIELD(AI_StairConnectorController, SnowPatch),
                   SNOWROLL_FIELD(AI_StairConnectorController, noStageAhead)},
                  {SNOWROLL_METHOD(AI_StairConnectorController, TriggeringEveryPatch),
                   SNOWROLL_METHOD(AI_StairConnectorController, EnteringFirstPatch),
                   SNOWROLL_METHOD(AI_StairConnectorController, LeavingFirstPatch),
                   SNOWROLL_METHOD(AI_StairConnectorController, LeavingLastPatch)})
SNOWROLL_REGISTER(AI_StairFirstPatchTrigger,
                  {SNOWROLL_FIELD(AI_HazardFirstPatchTrigger, Type),
                   SNOWROLL_FIELD(AI_StairFirstPatchTrigger, mainConnector)},
                  {})
SNOWROLL_REGISTER(AI_StairPatchTrigger, {SNOWROLL_FIELD(AI_StairPatchTrigger, mainConnector)}, {})

}  // namespace snowroll
