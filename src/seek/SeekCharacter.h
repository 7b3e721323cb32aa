#pragma once
// What the automatic player and the big enemies share: a character on a
// navigation agent that wanders between the agent container's targets while
// the match is in play, and the parts the seek mode shows and hides on it.
#include <vector>

#include "host/anim/Animator.h"
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "host/nav/NavMeshAgent.h"
#include "player/FootPrintController.h"

namespace snowroll {

class SeekCharacter : public Behaviour {
public:
    static constexpr float kWanderSpeed = 4;

    Ref<NavMeshAgent> agent;
    Ref<Animator> animator;
    Ref<FootPrintController> footPrintController;
    Ref<GameObject> DetectionObject;
    // The body models drawn for the character (their animators draw them).
    std::vector<Ref<Animator>> SkinHolders;
    Ref<GameObject> Cage;

    void MakeStatic();

protected:
    // Walks to a random target, waits until it is there and a second more,
    // and goes on to another, never the one just left, until the match is
    // not in play at a decision.
    Routine UpdateTarget();
    void SetWalk(bool walking);
    static void Show(const Ref<GameObject>& object, bool shown);
};

}  // namespace snowroll
