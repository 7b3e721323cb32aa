/*
 * Gives the shared strip logic its stair classes: constructors pass the kind down, and connector()
 * lets the base triggers reach a mainConnector that accepts only a stair connector.
 */
#pragma once
// The stair strip: the player's classes and each rival's copies. All of the
// behaviour is shared with the other hazard kinds (HazardStrip.h, AI_HazardStrip.h).
#include "stages/hazards/AI_HazardStrip.h"
#include "stages/hazards/HazardStrip.h"

namespace snowroll {

class StairConnectorController : public HazardConnectorController {
    SNOWROLL_BEHAVIOUR(StairConnectorController)
public:
    // The shared handlers test only for Lava, so this kind leaves WalkingOverSnow alone.
    StairConnectorController() : HazardConnectorController(HazardKind::Stairs) {}
};

class StairFirstPatchTrigger : public HazardFirstPatchTrigger {
    SNOWROLL_BEHAVIOUR(StairFirstPatchTrigger)
public:
    Ref<StairConnectorController> mainConnector;

protected:
    HazardConnectorController* connector() const override { return mainConnector.Get(); }
};

class StairPatchTrigger : public HazardPatchTrigger {
    SNOWROLL_BEHAVIOUR(StairPatchTrigger)
public:
    // Patches read MitigationFactor through this link, so a tile without it charges at 0.5
    // whatever the level's factor is.
    Ref<StairConnectorController> mainConnector;

protected:
    HazardConnectorController* connector() const override { return mainConnector.Get(); }
};

class AI_StairConnectorController : public AI_HazardConnectorController {
    SNOWROLL_BEHAVIOUR(AI_StairConnectorController)
public:
    AI_StairConnectorController() : AI_HazardConnectorController(HazardKind::Stairs) {}
};

class AI_StairFirstPatchTrigger : public AI_HazardFirstPatchTrigger {
    SNOWROLL_BEHAVIOUR(AI_StairFirstPatchTrigger)
public:
    // The base's Type picks the rival whose position is measured; this link picks the connector
    // told of the result, so both should name the same rival.
    Ref<AI_StairConnectorController> mainConnector;

protected:
    AI_HazardConnectorController* connector() const override { return mainConnector.Get(); }
};

class AI_StairPatchTrigger : public AI_HazardPatchTrigger {
    SNOWROLL_BEHAVIOUR(AI_StairPatchTrigger)
public:
    Ref<AI_StairConnectorController> mainConnector;

protected:
    AI_HazardConnectorController* connector() const override { return mainConnector.Get(); }
};

}  // namespace snowroll
