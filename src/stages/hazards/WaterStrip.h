/*
 * Ties the shared hazard classes to the water kind. The two controllers fix HazardKind::Water in
 * their base constructor, and each trigger holds a typed reference to a controller and hands it to
 * its base through the connector() override. The base thus reaches the water strip's controller
 * without knowing its class, while the reference's type keeps a player's trigger from being wired
 * to a rival's controller.
 */
#pragma once
// The water strip: the player's classes and each rival's copies. All of the
// behaviour is shared with the other hazard kinds (HazardStrip.h, AI_HazardStrip.h).
#include "stages/hazards/AI_HazardStrip.h"
#include "stages/hazards/HazardStrip.h"

namespace snowroll {

class WaterConnectorController : public HazardConnectorController {
    SNOWROLL_BEHAVIOUR(WaterConnectorController)
public:
    WaterConnectorController() : HazardConnectorController(HazardKind::Water) {}
};

class WaterFirstPatchTrigger : public HazardFirstPatchTrigger {
    SNOWROLL_BEHAVIOUR(WaterFirstPatchTrigger)
public:
    Ref<WaterConnectorController> mainConnector;

protected:
    // The reference is read at each call, so a controller assigned later is picked up without
    // rewiring the base.
    HazardConnectorController* connector() const override { return mainConnector.Get(); }
};

class WaterPatchTrigger : public HazardPatchTrigger {
    SNOWROLL_BEHAVIOUR(WaterPatchTrigger)
public:
    Ref<WaterConnectorController> mainConnector;

protected:
    HazardConnectorController* connector() const override { return mainConnector.Get(); }
};

class AI_WaterConnectorController : public AI_HazardConnectorController {
    SNOWROLL_BEHAVIOUR(AI_WaterConnectorController)
public:
    AI_WaterConnectorController() : AI_HazardConnectorController(HazardKind::Water) {}
};

class AI_WaterFirstPatchTrigger : public AI_HazardFirstPatchTrigger {
    SNOWROLL_BEHAVIOUR(AI_WaterFirstPatchTrigger)
public:
    Ref<AI_WaterConnectorController> mainConnector;

protected:
    AI_HazardConnectorController* connector() const override { return mainConnector.Get(); }
};

class AI_WaterPatchTrigger : public AI_HazardPatchTrigger {
    SNOWROLL_BEHAVIOUR(AI_WaterPatchTrigger)
public:
    Ref<AI_WaterConnectorController> mainConnector;

protected:
    AI_HazardConnectorController* connector() const override { return mainConnector.Get(); }
};

}  // namespace snowroll
