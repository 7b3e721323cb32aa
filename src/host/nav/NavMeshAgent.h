#pragma once
// A character that walks the navigation mesh: given a destination it follows
// the way there at `speed`, steering round the other agents, and turns to
// face where it goes. Its transform is moved by the navigation world after
// each frame's updates; moving the transform by hand puts the agent there.
//
// A destination that cannot be reached takes the agent as near as the mesh
// goes (`PathPartial`); one with no mesh under it, or an agent off the mesh,
// leaves it standing (`PathInvalid`). Either way an info line says so.
#include "host/core/Behaviour.h"
#include "host/core/LiveState.h"
#include "host/core/Math.h"
#include "host/nav/NavMesh.h"

namespace snowroll {

class NavMeshAgent : public Behaviour {
    SNOWROLL_BEHAVIOUR(NavMeshAgent)
public:
    float speed = 3.5f;
    float acceleration = 8;
    float radius = 0.5f;
    float height = 2;
    // How near the destination counts as there.
    float stoppingDistance = 0;
    // A stopped agent keeps its destination and stands until it is let go.
    bool isStopped = false;
    bool updateRotation = true;

    // False when the agent cannot walk towards it at all (it then stands).
    bool SetDestination(const Vector3& target);
    // Forgets the destination; the agent stands.
    void ResetPath();
    Vector3 destination() const { return live_->destination; }
    // Walking towards a destination not yet reached.
    bool hasPath() const { return live_->walking; }
    // Along the way to the destination; exactly 0 once there (or as near as
    // it gets), and 0 while there is no way at all.
    float remainingDistance() const { return live_->remaining; }
    NavPathStatus pathStatus() const { return live_->status; }
    Vector3 velocity() const { return live_->velocity; }
    bool isOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;
    struct Live {
        bool registered = false;
        int crowd = -1;           // its number in the current mesh's crowd
        unsigned meshSerial = 0;  // the mesh that number belongs to
        Vector3 placedAt{0};      // where the navigation world last put the transform
        bool hasDestination = false;
        Vector3 destination{0};
        Vector3 goal{0};  // the end of the way actually walked to
        bool walking = false;
        bool stopped = false;  // what the crowd was last told of isStopped
        int slowFrames = 0;
        NavPathStatus status = NavPathStatus::PathInvalid;
        float remaining = 0;
        Vector3 velocity{0};
        NavAgentParams params;
    };
    LiveState<Live> live_;
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::NavPathStatus, PathComplete, PathPartial, PathInvalid)
