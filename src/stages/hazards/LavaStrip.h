/*
 * Ties the shared strip logic to lava: the connectors' constructors fix the kind, and each trigger
 * hands its typed mainConnector to the base class through connector().
 */
#pragma once
// The lava strip: the player's classes and each rival's copies. All of the
// behaviour is shared with the other hazard kinds (HazardStrip.h, AI_HazardStrip.h).
#include "stages/hazards/AI_HazardStrip.h"
#include "stages/hazards/HazardStrip.h"

namespace snowroll {

class LavaConnectorController : public HazardConnectorController {
    SNOWROLL_BEHAVIOUR(LavaConnectorController)
public:
    // This kind makes the base set WalkingOverSnow on entry and clear it on leaving.
    LavaConnectorController() : HazardConnectorController(HazardKind::Lava) {}
};

class LavaFirstPatchTrigger : public HazardFirstPatchTrigger {
    SNOWROLL_BEHAVIOUR(LavaFirstPatchTrigger)
public:
    // While this is null, entering and leaving the strip change nothing; Start logs the gap.
    Ref<LavaConnectorController> mainConnector;

protected:
    HazardConnectorController* connector() const override { return mainConnector.Get(); }
};

class LavaPatchTrigger : public HazardPatchTrigger {
    SNOWROLL_BEHAVIOUR(LavaPatchTrigger)
public:
    // A null link still leaves the toll, at the fallback factor of 0.5, but not the forward block.
    Ref<LavaConnectorController> mainConnector;

protected:
    HazardConnectorController* connector() const override { return mainConnector.Get(); }
};

class AI_LavaConnectorController : public AI_HazardConnectorController {
    SNOWROLL_BEHAVIOUR(AI_LavaConnectorController)
public:
    AI_LavaConnectorController() : AI_HazardConnectorController(HazardKind::Lava) {}
};

class AI_LavaFirstPatchTrigger : public AI_HazardFirstPatchTrigger {
    SNOWROLL_BEHAVIOUR(AI_LavaFirstPatchTrigger)
public:
    Ref<AI_LavaConnectorController> mainConnector;

protected:
    AI_HazardConnectorController* connector() const override { return mainConnector.Get(); }
};

class AI_LavaPatchTrigger : public AI_HazardPatchTrigger {
    SNOWROLL_BEHAVIOUR(AI_LavaPatchTrigger)
public:
    // Without it a patch takes its toll yet does not turn a rival round.
    Ref<AI_LavaConnectorController> mainConnector;

protected:
    AI_HazardConnectorController* connector() const override { return mainConnector.Get(); }
};

}  // namespace snowroll
