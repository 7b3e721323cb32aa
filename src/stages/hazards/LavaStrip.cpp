/*
 * Registers the six lava classes with the fields and methods each one exposes. The connectors list
 * their settings and the strip's event handlers, while the triggers list the link to their
 * connector. What the handlers do is inherited from the shared base classes.
 */
#include "stages/hazards/LavaStrip.h"

namespace snowroll {

// The kind is absent from the fields because the constructor fixes it. UnTriggeringEveryPatch is
// listed for the player's connector alone, since the rival's base has no such method. The rival
// entries name the base class for Type, because in the concrete class that name means the Type()
// function.
SNOWROLL_REGISTER(LavaConnectorController,
                  {SNOWROLL_FIELD(LavaConnectorController, MitigationFactor),
                   SNOWROLL_FIELD(LavaConnectorController, SnowPatch),
                   SNOWROLL_FIELD(LavaConnectorController, ShowAdOnThisStage)},
                  {SNOWROLL_METHOD(LavaConnectorController, TriggeringEveryPatch),
                   SNOWROLL_METHOD(LavaConnectorController, UnTriggeringEveryPatch),
                   SNOWROLL_METHOD(LavaConnectorController, EnteringFirstPatch),
                   SNOWROLL_METHOD(LavaConnectorController, LeavingFirstPatch),
                   SNOWROLL_METHOD(LavaConnectorController, LeavingLastPatch)})
SNOWROLL_REGISTER(LavaFirstPatchTrigger, {SNOWROLL_FIELD(LavaFirstPatchTrigger, mainConnector)}, {})
SNOWROLL_REGISTER(LavaPatchTrigger, {SNOWROLL_FIELD(LavaPatchTrigger, mainConnector)}, {})

SNOWROLL_REGISTER(AI_LavaConnectorController,
                  {SNOWROLL_FIELD(AI_HazardConnectorController, Type),
                   SNOWROLL_FIELD(AI_LavaConnectorController, MitigationFactor),
                   SNOWROLL_FIELD(AI_LavaConnectorController, SnowPatch),
                   SNOWROLL_FIELD(AI_LavaConnectorController, noStageAhead)},
                  {SNOWROLL_METHOD(AI_LavaConnectorController, TriggeringEveryPatch),
                   SNOWROLL_METHOD(AI_LavaConnectorController, EnteringFirstPatch),
                   SNOWROLL_METHOD(AI_LavaConnectorController, LeavingFirstPatch),
                   SNOWROLL_METHOD(AI_LavaConnectorController, LeavingLastPatch)})
SNOWROLL_REGISTER(AI_LavaFirstPatchTrigger,
                  {SNOWROLL_FIELD(AI_HazardFirstPatchTrigger, Type),
                   SNOWROLL_FIELD(AI_LavaFirstPatchTrigger, mainConnector)},
                  {})
SNOWROLL_REGISTER(AI_LavaPatchTrigger, {SNOWROLL_FIELD(AI_LavaPatchTrigger, mainConnector)}, {})

}  // namespace snowroll
