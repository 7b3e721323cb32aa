#pragma once
// A racer's contest detector: a trigger volume inside the racer's hierarchy.
// When it touches another racer's ball or body, CollisionController's rule
// decides whether the detector's own racer falls; the other racer's detector
// decides the other's fate on its own contact. So equal balls knock both
// over, and a protected player (CanBreakable false) never falls from a
// contest and knocks over every rival it touches.
//
// The detector binds before the first frame to the controller on the root of
// its hierarchy, by the root's tag ("Player" or "AI"); bound to neither, it
// ignores every contact. It never reacts to a collider of its own racer.
// Every contact of a physics step is judged on the balls as they were before
// any of that step's falls: a fall (which takes the ball) waits until the
// step's contact reports are over, so two equal balls knock both racers over
// whichever side hears the contact first.
#include "host/core/Behaviour.h"
#include "host/physics/Collider.h"
#include "player/PlayerController.h"
#include "rivals/AIController.h"

namespace snowroll {

enum class ControllerType { Player = 0, AI = 1 };

class SnowBallDetection : public Behaviour {
    SNOWROLL_BEHAVIOUR(SnowBallDetection)
public:
    ControllerType controllerType = ControllerType::Player;
    Ref<PlayerController> playerController;
    Ref<AIController> aIController;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void PlayerContest(Collider& other, GameObject& root);
    void RivalContest(Collider& other, GameObject& root);
    bool ShouldIFall(float myBallSize, float otherBallSize) const;
    void Fall();
    Routine FallAfterContacts();
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::ControllerType, Player, AI)
