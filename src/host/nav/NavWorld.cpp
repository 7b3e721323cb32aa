/*
 * Keeps one navigation mesh with its crowd and moves the registered agents through it. The mesh is
 * built lazily through mesh(), and each build raises `serial_`; an agent's crowd index means
 * something only while its `meshSerial` equals that number. SetDestination puts an agent into the
 * crowd if needed, finds a path and requests the move. Each frame AfterUpdate passes changes on
 * the agents to the crowd, steps it once, then copies positions and velocities back. The agent
 * list holds plain pointers, so an agent must unregister before it is destroyed.
 */
#include "host/nav/NavWorld.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/WalkableGeometry.h"

namespace snowroll {
namespace {

// Nearer than this to its goal an agent has arrived.
constexpr float kArrival = 0.1f;
// An agent this slow within two radii of its goal, for this many frames, is
// as near as the others let it get.
constexpr float kBlockedSpeed = 0.05f;
constexpr int kBlockedFrames = 10;
// A transform moved further than this since the crowd put it there was moved by hand.
constexpr float kMovedByHand = 0.01f;

std::string Describe(const Vector3& p) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z); }

}  // namespace

NavWorld::NavWorld(World& world) : world_(world) {}
// Agents still listed may outlive this object, so they are told that they are no longer
// registered.
NavWorld::~NavWorld() {
    for (NavMeshAgent* agent : agents_) agent->live_->registered = false;
}

NavWorld* NavWorld::Current() {
    World* world = World::Current();
    return world ? world->FindSystem<NavWorld>() : nullptr;
}

// Compares handles in order. A closing scene already counts as gone: with a mesh built from 1 and
// 2, closing 2 leaves only 1 and the lists differ.
bool NavWorld::ScenesChanged() const {
    std::vector<int> open;
    for (const auto& scene : world_.scenes())
        if (!scene->closing) open.push_back(scene->handle);
    return open != builtFrom_;
}

// A failed build is not tried again on each call: Build records the scenes and clears the flags
// even when it yields no mesh, so this returns null until something changes. A change to
// `settings` alone does not trigger a build. A later build destroys the mesh returned here.
NavMesh* NavWorld::mesh() {
    if (!built_ || geometryChanged_ || ScenesChanged()) Build();
    return mesh_.get();
}

void NavWorld::Build() {
    built_ = true;
    geometryChanged_ = false;
    builtFrom_.clear();
    for (const auto& scene : world_.scenes())
        if (!scene->closing) builtFrom_.push_back(scene->handle);
    // Crowd indexes die with the old mesh. Without this and the new serial, an old index could
    // name a different agent in the next crowd.
    for (NavMeshAgent* agent : agents_) agent->live_->crowd = -1;
    mesh_.reset();
    serial_++;
    builds_++;

    const WalkableGeometry walkable = CollectWalkableGeometry(world_);
    for (const std::string& fault : walkable.faults)
        Log::Error("Navigation: {}; it is left out of the navigation mesh", fault);
    std::string error;
    mesh_ = NavMesh::Build(walkable.geometry, settings, error);
    if (!mesh_) {
        Log::Error("Navigation: no navigation mesh from {} box colliders: {}; the agents stand", walkable.boxes, error);
        return;
    }
    Log::Info("Navigation: mesh of {} polygons from {} box colliders", mesh_->polygonCount(), walkable.boxes);
}

// Only lists the agent; it enters the crowd at its first Place. Registering twice has no effect.
void NavWorld::Register(NavMeshAgent& agent) {
    if (agent.live_->registered) return;
    agent.live_->registered = true;
    agent.live_->crowd = -1;
    agents_.push_back(&agent);
}

void NavWorld::Unregister(NavMeshAgent& agent) {
    auto& live = agent.live_.get();
    if (!live.registered) return;
    // Uses `mesh_` rather than mesh(), so that an agent leaving never sets off a build. An index
    // from an earlier mesh must not be removed from this one.
    if (mesh_ && live.crowd >= 0 && live.meshSerial == serial_) mesh_->RemoveAgent(live.crowd);
    live.registered = false;
    live.crowd = -1;
    live.walking = false;
    live.velocity = Vector3(0);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

bool NavWorld::Place(NavMeshAgent& agent) {
    auto& live = agent.live_.get();
    NavMesh* nav = mesh();
    if (!nav || !live.registered) return false;
    // Already in this crowd: nothing is added, and the answer is only whether it stands on the
    // mesh.
    if (live.crowd >= 0 && live.meshSerial == serial_) return nav->AgentOnMesh(live.crowd);
    live.params = NavAgentParams{agent.radius, agent.height, agent.speed, agent.acceleration};
    live.crowd = nav->AddAgent(agent.transform().position(), live.params);
    live.meshSerial = serial_;
    live.stopped = false;
    live.walking = false;
    if (live.crowd < 0) {
        Log::Error("Navigation: {}: the crowd is full ({} agents); it stands", agent.name(), NavMesh::kMaxAgents);
        return false;
    }
    if (!nav->AgentOnMesh(live.crowd)) {
        Log::Error("Navigation: {} at {} is off the navigation mesh; it stands", agent.name(),
                   Describe(agent.transform().position()));
        return false;
    }
    // The crowd may have shifted the agent onto the surface. The transform follows and the place
    // is remembered, or Sync would take a shift of, say, 0.05 for a move by hand.
    live.placedAt = nav->AgentPosition(live.crowd);
    agent.transform().SetPosition(live.placedAt);
    return true;
}

bool NavWorld::SetDestination(NavMeshAgent& agent, const Vector3& target) {
    auto& live = agent.live_.get();
    live.hasDestination = true;
    live.destination = target;
    live.walking = false;
    live.remaining = 0;
    live.slowFrames = 0;
    if (!Place(agent)) {
        live.status = NavPathStatus::PathInvalid;
        return false;
    }
    NavMesh& nav = *mesh_;
    const NavPath path = nav.FindPath(nav.AgentPosition(live.crowd), target);
    live.status = path.status;
    if (path.status == NavPathStatus::PathInvalid) {
        nav.ResetMove(live.crowd);
        Log::Info("Navigation: {}: no way to {} on the navigation mesh; it stands", agent.name(), Describe(target));
        return false;
    }
    if (path.status == NavPathStatus::PathPartial)
        Log::Info("Navigation: {}: {} cannot be reached; it walks as near as it can", agent.name(), Describe(target));
    // On a partial path the last corner is the end of the reachable part, not the target, so the
    // crowd is sent there.
    live.goal = path.corners.back();
    // Already there (or stopped): it stands; otherwise the new target takes
    // over without losing the pace it has.
    if (path.length <= std::max(kArrival, agent.stoppingDistance)) {
        nav.ResetMove(live.crowd);
        return true;
    }
    live.remaining = path.length;
    live.walking = true;
    if (agent.isStopped)
        nav.ResetMove(live.crowd);
    else
        nav.RequestMove(live.crowd, live.goal);
    // Recorded so that Sync acts only on a later change of `isStopped`; releasing the agent then
    // requests the stored goal.
    live.stopped = agent.isStopped;
    return true;
}

void NavWorld::ResetPath(NavMeshAgent& agent) {
    auto& live = agent.live_.get();
    live.hasDestination = false;
    live.walking = false;
    live.remaining = 0;
    if (mesh_ && live.crowd >= 0 && live.meshSerial == serial_) mesh_->ResetMove(live.crowd);
}

bool NavWorld::OnMesh(const NavMeshAgent& agent) {
    const auto& live = agent.live_.get();
    // mesh() has to run first: it may rebuild, which clears the crowd index tested after it. An
    // agent not yet placed gives false; this call does not place it.
    return mesh() && live.crowd >= 0 && live.meshSerial == serial_ && mesh_->AgentOnMesh(live.crowd);
}

// Tells the crowd what changed on the agent since the last step.
void NavWorld::Sync(NavMeshAgent& agent) {
    auto& live = agent.live_.get();
    const bool wasPlaced = live.crowd >= 0 && live.meshSerial == serial_;
    // Leaving the crowd here makes Place add the agent again at the position it was moved to.
    if (wasPlaced && glm::distance(agent.transform().position(), live.placedAt) > kMovedByHand) {
        mesh_->RemoveAgent(live.crowd);
        live.crowd = -1;
    }
    const bool fresh = !(live.crowd >= 0 && live.meshSerial == serial_);
    if (!Place(agent)) return;
    // A new crowd place (a new mesh, or moved by hand) walks on to the destination.
    if (fresh && live.walking) {
        SetDestination(agent, live.destination);
        return;
    }
    const NavAgentParams params{agent.radius, agent.height, agent.speed, agent.acceleration};
    if (params.radius != live.params.radius || params.height != live.params.height ||
        params.maxSpeed != live.params.maxSpeed || params.maxAcceleration != live.params.maxAcceleration) {
        live.params = params;
        mesh_->SetAgentParams(live.crowd, params);
    }
    // Stopping keeps `walking` and the goal, so the walk can resume without a new path search.
    if (agent.isStopped != live.stopped) {
        live.stopped = agent.isStopped;
        if (live.stopped)
            mesh_->ResetMove(live.crowd);
        else if (live.walking)
            mesh_->RequestMove(live.crowd, live.goal);
    }
}

// Moves the agent's transform where the crowd took it and measures the way left.
void NavWorld::Follow(NavMeshAgent& agent) {
    auto& live = agent.live_.get();
    if (!(live.crowd >= 0 && live.meshSerial == serial_) || !mesh_->AgentOnMesh(live.crowd)) {
        live.velocity = Vector3(0);
        return;
    }
    Transform& t = agent.transform();
    live.placedAt = mesh_->AgentPosition(live.crowd);
    live.velocity = mesh_->AgentVelocity(live.crowd);
    // A standing agent's transform is left alone, so the physics sees no move.
    if (t.position() != live.placedAt) t.SetPosition(live.placedAt);
    // Height is dropped so that an agent on a ramp stays upright. Below a speed of 0.1 it keeps
    // its facing.
    const Vector3 flat(live.velocity.x, 0, live.velocity.z);
    if (agent.updateRotation && glm::length(flat) > 0.1f) t.SetRotation(math::LookRotation(flat));
    // A stopped agent is not measured; otherwise a pause near the goal would count as being
    // blocked and end the walk.
    if (!live.walking || live.stopped) return;

    const float left = mesh_->AgentRemainingDistance(live.crowd);
    // A negative distance means that none is known, and the last one stands.
    if (left >= 0) live.remaining = left;
    const float speed = glm::length(flat);
    // With a radius of 0.5 and a speed of 4, a frame counts when less than 1 is left and the agent
    // moves slower than 0.2. One frame outside these limits starts the count again.
    live.slowFrames =
        (live.remaining < 2 * agent.radius && speed < kBlockedSpeed * agent.speed) ? live.slowFrames + 1 : 0;
    if (live.remaining <= std::max(kArrival, agent.stoppingDistance) || live.slowFrames >= kBlockedFrames) {
        live.walking = false;
        live.remaining = 0;
        live.velocity = Vector3(0);
        mesh_->ResetMove(live.crowd);
    }
}

// Without agents no mesh is built. All agents are synced before the single crowd step, so it works
// from the current state of each, and none follows until it is done. Sync and Follow use `mesh_`
// unchecked, relying on the null test here.
void NavWorld::AfterUpdate() {
    if (agents_.empty()) return;
    if (!mesh()) return;
    // The updates below call no game code, so the list stays as it is.
    for (NavMeshAgent* agent : agents_) Sync(*agent);
    mesh_->Update(world_.clock().deltaTime);
    for (NavMeshAgent* agent : agents_) Follow(*agent);
}

}  // namespace snowroll
