#pragma once
// A rival's own copy of a hazard strip. It works like the player's
// (HazardStrip.h) but drives the rival named by `Type` through its navigation:
// straight along the strip on entering, always at 1.5 times the speed, turned
// round on a patch reached without a ball, and handed the next stage when it
// crosses, unless `noStageAhead` is set. Every patch takes its own toll, the
// last one too; there is no sound and no reaction to stepping off a patch.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "rivals/AIController.h"
#include "rivals/AIInputController.h"
#include "stages/hazards/HazardStrip.h"

namespace snowroll {

class AI_HazardConnectorController : public Behaviour {
public:
    // The rival this copy serves. Every concrete class's Type() hides this
    // name, so code reaches the field through this base class.
    AI_Type Type = AI_Type::Blue;

private:
    Ref<AIController> referencePlayer;
    Ref<AIInputController> referenceInput;

public:
    float MitigationFactor = 0.5f;
    // Its second child's world x is the line the rival walks the strip on.
    Ref<GameObject> SnowPatch;
    // Crossing changes nothing for the rival: it walks straight on.
    bool noStageAhead = false;

    void Start() override;

    void TriggeringEveryPatch();
    void EnteringFirstPatch();
    void LeavingFirstPatch();
    void LeavingLastPatch();

    HazardKind kind() const { return kind_; }
    // The rival this copy serves; null when the level has no rival of its colour.
    AIController* rival() const { return referencePlayer.Get(); }

protected:
    explicit AI_HazardConnectorController(HazardKind kind) : kind_(kind) {}

private:
    void BackOnStage();

    HazardKind kind_;
};

class AI_HazardFirstPatchTrigger : public Behaviour {
public:
    // The rival whose position decides the side; reached through this base
    // class, as in AI_HazardConnectorController.
    AI_Type Type = AI_Type::Blue;

private:
    Ref<AIController> referenceController;

public:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    virtual AI_HazardConnectorController* connector() const = 0;

private:
    side GetDirection() const;
    void MakeReturnImpossible();
};

class AI_HazardPatchTrigger : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;

    // Read-only view of the private state, for the trace and the tests.
    bool triggered() const { return Triggered; }

protected:
    virtual AI_HazardConnectorController* connector() const = 0;

private:
    void Impact(AIController& playerController);

    bool Triggered = false;
};

// The rival of a colour as the match controller holds it; null when missing.
AIController* RivalOfType(AI_Type type);

}  // namespace snowroll
