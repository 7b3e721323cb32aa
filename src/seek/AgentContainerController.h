#pragma once
// The wandering agents of the seek mode: its children are the agents, each a
// character with a navigation agent and an animator, child 1 its body and
// child 2 a marker shown once it is caught (an agent is free while that child
// is inactive). It also hands out the target points the wanderers walk to.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class Transform;

class AgentContainerController : public Behaviour {
    SNOWROLL_BEHAVIOUR(AgentContainerController)
public:
    static AgentContainerController* Instance;

    // Its children are the target points.
    Ref<GameObject> Targets;
    int index = 0;

    // A uniformly random target point, never `existing` itself; null (and an
    // error) when there are no targets.
    Transform* GetRandomTarget(const Transform* existing);
    // A uniformly random agent; `existing` is not looked at.
    GameObject* GetRandomAgent(const GameObject* existing);
    // Sends every free active agent round the targets in turn, for good.
    void SetContinuousMovement();
    void MakeFinished();
    // Hides every agent's body after 3 s.
    void MakeFade();
    // Lights the renderers under the container one at a time, a second each,
    // pass after pass until `time` have been lit.
    void StartBlinking(int time);

    void Awake() override;
    void OnDestroy() override;

private:
    Routine CheckContinuousMovement();
    Routine Fading();
    Routine ContinuosBlinking(int time);
    // Gives the agent the next target in turn and sets it walking.
    void SendToNextTarget(GameObject& agent);
};

}  // namespace snowroll
