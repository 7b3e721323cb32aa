/*
 * Connects an agent component to the world's NavWorld, which is told when the agent is enabled or
 * disabled and is handed its destinations. The state they share is live_, whose registered flag
 * decides whether a call is passed on.
 */
#include "host/nav/NavMeshAgent.h"

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/nav/NavWorld.h"

namespace snowroll {

bool NavMeshAgent::SetDestination(const Vector3& target) {
    World* world = gameObject().world();
    // Not registered yet: the destination is only noted in live_, and false says that the agent is
    // not walking towards it.
    if (!world || !live_->registered) {
        live_->hasDestination = true;
        live_->destination = target;
        live_->status = NavPathStatus::PathInvalid;
        return false;
    }
    return world->GetSystem<NavWorld>().SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (World* world = gameObject().world(); world && live_->registered) world->GetSystem<NavWorld>().ResetPath(*this);
}

bool NavMeshAgent::isOnNavMesh() const {
    if (!live_->registered) return false;
    // Looks the system up and allows for there being none, in which case the agent is on no mesh.
    NavWorld* nav = gameObject().world()->FindSystem<NavWorld>();
    return nav && nav->OnMesh(*this);
}

void NavMeshAgent::OnEnable() {
    if (World* world = gameObject().world()) world->GetSystem<NavWorld>().Register(*this);
}

// Only an existing NavWorld is told, since without one there is nothing to unregister from.
void NavMeshAgent::OnDisable() {
    if (World* world = gameObject().world())
        if (auto* nav = world->FindSystem<NavWorld>()) nav->Unregister(*this);
}

SNOWROLL_REGISTER(NavMeshAgent,
                  {SNOWROLL_FIELD(NavMeshAgent, speed), SNOWROLL_FIELD(NavMeshAgent, acceleration),
                   SNOWROLL_FIELD(NavMeshAgent, radius), SNOWROLL_FIELD(NavMeshAgent, height),
                   SNOWROLL_FIELD(NavMeshAgent, stoppingDistance), SNOWROLL_FIELD(NavMeshAgent, isStopped),
                   SNOWROLL_FIELD(NavMeshAgent, updateRotation)},
                  {SNOWROLL_METHOD(NavMeshAgent, ResetPath)})

}  // namespace snowroll
