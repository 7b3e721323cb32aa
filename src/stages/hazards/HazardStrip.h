#pragma once
// The player's side of a hazard strip of lava, water or stairs: a row of patch
// tiles between two stages. While on it the player steers only forward and
// back along the strip at 1.5 times the speed and the ball stops growing;
// every patch stepped on with a ball costs ball size, and a patch reached
// without a ball stops forward walking until the player steps back off it.
// Leaving over the far end turns the strip's volume into a solid wall.
//
// Each kind is three classes (LavaStrip.h, WaterStrip.h, StairStrip.h): the
// connector controller, the first-patch trigger whose volume spans the whole
// strip, and the patch triggers, one per tile, the children of one row object
// in walking order. The kinds differ only in that lava lets the character
// ride on top of the ball.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "player/PlayerController.h"
#include "stages/hazards/HazardSide.h"

namespace snowroll {

enum class HazardKind { Lava, Water, Stairs };

const char* HazardKindName(HazardKind kind);

class HazardConnectorController : public Behaviour {
private:
    Ref<PlayerController> referencePlayer;

public:
    float MitigationFactor = 0.5f;
    // Its second child's world x is the line racers walk the strip on.
    Ref<GameObject> SnowPatch;
    bool ShowAdOnThisStage = true;

    void Start() override;

    // A patch has been stepped on.
    void TriggeringEveryPatch();
    // The player stepped off a patch that took no toll.
    void UnTriggeringEveryPatch();
    void EnteringFirstPatch();
    // Left over the entry end: turned back.
    void LeavingFirstPatch();
    // Left over the far end: crossed.
    void LeavingLastPatch();

    HazardKind kind() const { return kind_; }

protected:
    explicit HazardConnectorController(HazardKind kind) : kind_(kind) {}

private:
    void BackOnStage();

    HazardKind kind_;
};

class HazardFirstPatchTrigger : public Behaviour {
private:
    Ref<PlayerController> referenceController;

public:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    virtual HazardConnectorController* connector() const = 0;

private:
    side GetDirection() const;
    // The volume stops being a trigger for good; its mesh, if any, shows the wall.
    void MakeReturnImpossible();
};

class HazardPatchTrigger : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Read-only view of the private state, for the trace and the tests.
    bool triggered() const { return Triggered; }

protected:
    virtual HazardConnectorController* connector() const = 0;

private:
    void Impact(PlayerController& playerController);
    void MarkPaid();
    void ShowMesh();

    bool Triggered = false;
};

}  // namespace snowroll
