#pragma once
// The navigation world: the mesh of the open scenes' walkable geometry and
// the crowd of agents on it. The mesh is built when agents need it and the
// open scenes have changed since the last build (a scene loaded or closed),
// or after MarkGeometryChanged. Geometry that is empty or broken is an error
// in the log; the agents then stand. After each frame's updates the crowd
// steps and the agents' transforms follow.
#include <memory>
#include <vector>

#include "host/core/World.h"
#include "host/nav/NavMesh.h"

namespace snowroll {

class NavMeshAgent;

class NavWorld : public WorldSystem {
public:
    explicit NavWorld(World& world);
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // The navigation world of the running world, if it has one yet.
    static NavWorld* Current();

    void AfterUpdate() override;

    NavBuildSettings settings;
    // The mesh of the scenes as they are now, built first if they changed;
    // null when there is nothing to walk on.
    NavMesh* mesh();
    // The next use builds the mesh again (geometry moved inside a scene).
    void MarkGeometryChanged() { geometryChanged_ = true; }
    // How many times a mesh was built (or tried).
    int buildCount() const { return builds_; }

    // ---- used by the agents
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, const Vector3& target);
    void ResetPath(NavMeshAgent& agent);
    bool OnMesh(const NavMeshAgent& agent);

private:
    bool ScenesChanged() const;
    void Build();
    // Puts the agent into the current crowd if it is not there; false when it cannot walk.
    bool Place(NavMeshAgent& agent);
    void Sync(NavMeshAgent& agent);
    void Follow(NavMeshAgent& agent);

    World& world_;
    std::unique_ptr<NavMesh> mesh_;
    std::vector<int> builtFrom_;  // the handles of the scenes the mesh was built from
    bool built_ = false;
    bool geometryChanged_ = false;
    unsigned serial_ = 0;
    int builds_ = 0;
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace snowroll
