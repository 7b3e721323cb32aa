/*
 * Wraps a Detour navigation mesh, its path queries and its agent crowd. Build turns geometry into
 * tile data, opens the mesh on it and then sets up the query and the crowd, which both work on
 * that mesh. Points given in world space are first taken to the nearest polygon, and a polygon
 * reference of 0 means there was none. Agent numbers index the crowd's slots and are checked
 * before an agent is touched.
 */
#include "host/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "host/nav/NavMeshBuild.h"
#include "host/physics/Collider.h"

namespace snowroll {
namespace {

constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 64;
// Both the upper limit on an agent's radius and the largest radius the crowd is set up for, so the
// two must stay equal.
constexpr float kMaxAgentRadius = 2.0f;

// Detour takes points as three floats in a row, so this relies on x, y and z lying next to each
// other.
const float* Raw(const Vector3& v) { return &v.x; }
Vector3 FromRaw(const float* p) { return {p[0], p[1], p[2]}; }

// Brings the sizes and speeds into ranges the crowd can work with and scales its look-ahead by the
// radius: a radius of 0.5 gives a collision range of 6 metres and a path optimization range of 15.
dtCrowdAgentParams CrowdParams(const NavAgentParams& p) {
    dtCrowdAgentParams params{};
    params.radius = std::clamp(p.radius, 0.05f, kMaxAgentRadius);
    params.height = std::max(p.height, 0.1f);
    params.maxAcceleration = std::max(p.maxAcceleration, 0.0f);
    params.maxSpeed = std::max(p.maxSpeed, 0.0f);
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 2;
    return params;
}

float PathLength(const Vector3& from, const std::vector<Vector3>& corners) {
    float length = 0;
    Vector3 at = from;
    for (const Vector3& c : corners) {
        length += glm::distance(at, c);
        at = c;
    }
    return length;
}

}  // namespace

void NavGeometry::AddBox(const WorldShape& box) {
    // Indices count from here, so several boxes can share one vertex list.
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the sides: bit 0 is x, bit 1 is y and bit 2 is z, so corner 5 is
        // (+1, -1, +1). The face table below relies on this numbering.
        const Vector3 corner((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        vertices.push_back(box.position + box.rotation * (corner * box.halfExtents));
    }
    // Each face as two triangles of its four corners, wound so that its normal
    // points out of the box (the walkable test reads the winding).
    static constexpr std::array<std::array<int, 4>, 6> kFaces{{
        {0, 2, 6, 4},
        {1, 5, 7, 3},  // -x, +x
        {0, 4, 5, 1},
        {2, 3, 7, 6},  // -y, +y
        {0, 1, 3, 2},
        {4, 6, 7, 5},  // -z, +z
    }};
    const Vector3 centre = box.position;
    for (const auto& f : kFaces) {
        for (const auto& tri : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
            const Vector3 a = vertices[static_cast<size_t>(base + tri[0])];
            const Vector3 b = vertices[static_cast<size_t>(base + tri[1])];
            const Vector3 c = vertices[static_cast<size_t>(base + tri[2])];
            // From the centre of the box to the middle of the triangle, which points outwards on
            // any face of a box, however it is rotated.
            const Vector3 out = (a + b + c) / 3.0f - centre;
            // Recast takes a triangle as facing up when (b - a) x (c - a) points up.
            const bool flip = glm::dot(glm::cross(b - a, c - a), out) < 0;
            triangles.push_back(base + tri[0]);
            triangles.push_back(base + (flip ? tri[2] : tri[1]));
            triangles.push_back(base + (flip ? tri[1] : tri[2]));
        }
    }
}

// Owns the three Detour objects. Any of them may still be null when Build gives up halfway, and
// the free calls accept that.
struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    // Half the size of the search box, in metres, for the ends of a path and for move targets: 2
    // across and 4 up and down.
    float reach[3] = {2.0f, 4.0f, 2.0f};

    ~Impl() {
        // The crowd and the query point into the mesh, so the mesh goes last.
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    // Detour reports success even when the box holds no polygon, so the reference is tested as
    // well. On a return of 0, onMesh is left as it was.
    dtPolyRef Nearest(const Vector3& point, const float* halfExtents, Vector3& onMesh) const {
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusFailed(query->findNearestPoly(Raw(point), halfExtents, &filter, &ref, nearest)) || ref == 0)
            return 0;
        onMesh = FromRaw(nearest);
        return ref;
    }

    // Null for a number out of range or a slot not in use. A number kept after its agent was
    // removed can match a later agent that got the same slot.
    dtCrowdAgent* Agent(int agent) const {
        if (agent < 0 || agent >= crowd->getAgentCount()) return nullptr;
        dtCrowdAgent* a = crowd->getEditableAgent(agent);
        return a && a->active ? a : nullptr;
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                        std::string& error) {
    std::vector<unsigned char> tile;
    if (!nav::BuildTileData(geometry, settings, tile, error)) return nullptr;
    // From here on an early return lets the destructor free whatever was already made.
    std::unique_ptr<NavMesh> nav(new NavMesh());
    Impl& m = *nav->impl_;
    // The tile flag below makes the mesh free this block with Detour's own allocator, so it must
    // come from dtAlloc and not be the vector's memory.
    unsigned char* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    std::copy(tile.begin(), tile.end(), data);
    m.mesh = dtAllocNavMesh();
    if (!m.mesh || dtStatusFailed(m.mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        // With no mesh object, nothing has taken the block over.
        if (!m.mesh) dtFree(data);
        error = "the mesh could not be opened";
        return nullptr;
    }
    m.query = dtAllocNavMeshQuery();
    m.crowd = dtAllocCrowd();
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, kQueryNodes)) || !m.crowd ||
        !m.crowd->init(kMaxAgents, kMaxAgentRadius, m.mesh)) {
        error = "the mesh's queries could not be set up";
        return nullptr;
    }
    return nav;
}

int NavMesh::polygonCount() const {
    const dtNavMesh* mesh = impl_->mesh;
    int count = 0;
    // Slots without a loaded tile have no header and are passed over.
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh->getTile(i); tile && tile->header) count += tile->header->polyCount;
    return count;
}

bool NavMesh::NearestPoint(const Vector3& point, float reach, Vector3& onMesh) const {
    const float extents[3] = {reach, reach * 2.0f, reach};
    return impl_->Nearest(point, extents, onMesh) != 0;
}

NavPath NavMesh::FindPath(const Vector3& from, const Vector3& to) const {
    const Impl& m = *impl_;
    NavPath path;
    Vector3 start, end;
    const dtPolyRef startRef = m.Nearest(from, m.reach, start);
    const dtPolyRef endRef = m.Nearest(to, m.reach, end);
    // The path still has its defaults here: PathInvalid, no corners and length 0.
    if (!startRef || !endRef) return path;
    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int count = 0;
    const dtStatus status =
        m.query->findPath(startRef, endRef, Raw(start), Raw(end), &m.filter, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return path;
    // When the goal cannot be reached, Detour still succeeds and returns the polygons leading as
    // near as it got. A path longer than the polygon buffer also ends on some other polygon, so
    // both count as partial.
    const bool partial = polys[static_cast<size_t>(count - 1)] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    // The wanted end lies outside the last polygon reached, so the path is ended at that polygon's
    // closest point instead.
    if (partial) m.query->closestPointOnPoly(polys[static_cast<size_t>(count - 1)], Raw(end), &end.x, nullptr);
    std::array<float, kMaxCorners * 3> corners{};
    int cornerCount = 0;
    m.query->findStraightPath(Raw(start), Raw(end), polys.data(), count, corners.data(), nullptr, nullptr, &cornerCount,
                              kMaxCorners);
    path.corners.push_back(start);
    for (int i = 0; i < cornerCount; ++i) {
        const Vector3 c = FromRaw(&corners[static_cast<size_t>(i * 3)]);
        // Detour's first corner is normally the start, which is already in the list. If start and
        // end coincide, one corner remains, with length 0.
        if (c != path.corners.back()) path.corners.push_back(c);
    }
    // The list opens with start, so the first leg adds nothing: corners (0,0,0), (3,0,0), (3,0,4)
    // give 0 + 3 + 4 = 7.
    path.length = PathLength(start, path.corners);
    path.status = partial ? NavPathStatus::PathPartial : NavPathStatus::PathComplete;
    return path;
}

// An agent placed where no mesh is near still takes up a slot and gets a number; AgentOnMesh tells
// the two cases apart.
int NavMesh::AddAgent(const Vector3& position, const NavAgentParams& params) {
    const dtCrowdAgentParams p = CrowdParams(params);
    return impl_->crowd->addAgent(Raw(position), &p);
}

void NavMesh::RemoveAgent(int agent) {
    if (impl_->Agent(agent)) impl_->crowd->removeAgent(agent);
}

void NavMesh::SetAgentParams(int agent, const NavAgentParams& params) {
    if (!impl_->Agent(agent)) return;
    const dtCrowdAgentParams p = CrowdParams(params);
    impl_->crowd->updateAgentParameters(agent, &p);
}

bool NavMesh::AgentOnMesh(int agent) const {
    const dtCrowdAgent* a = impl_->Agent(agent);
    return a && a->state == DT_CROWDAGENT_STATE_WALKING;
}

// True means the request was accepted, not that a way was found. The crowd works the way out
// during later Update calls, and until then AgentRemainingDistance stays negative.
bool NavMesh::RequestMove(int agent, const Vector3& target) {
    Impl& m = *impl_;
    if (!AgentOnMesh(agent)) return false;
    Vector3 onMesh;
    const dtPolyRef ref = m.Nearest(target, m.reach, onMesh);
    return ref && m.crowd->requestMoveTarget(agent, ref, Raw(onMesh));
}

void NavMesh::ResetMove(int agent) {
    if (dtCrowdAgent* a = impl_->Agent(agent)) {
        impl_->crowd->resetMoveTarget(agent);
        // Dropping the target alone would leave the agent braking at its maximum acceleration;
        // clearing the velocities stops it at once.
        dtVset(a->vel, 0, 0, 0);
        dtVset(a->dvel, 0, 0, 0);
        dtVset(a->nvel, 0, 0, 0);
    }
}

void NavMesh::Update(float seconds) {
    if (seconds > 0) impl_->crowd->update(seconds, nullptr);
}

Vector3 NavMesh::AgentPosition(int agent) const {
    const dtCrowdAgent* a = impl_->Agent(agent);
    return a ? FromRaw(a->npos) : Vector3(0);
}

Vector3 NavMesh::AgentVelocity(int agent) const {
    const dtCrowdAgent* a = impl_->Agent(agent);
    return a ? FromRaw(a->vel) : Vector3(0);
}

float NavMesh::AgentRemainingDistance(int agent) {
    Impl& m = *impl_;
    dtCrowdAgent* a = m.Agent(agent);
    if (!a || a->targetState == DT_CROWDAGENT_TARGET_NONE || a->targetState == DT_CROWDAGENT_TARGET_FAILED) return -1;
    // A target still being worked out has no finished corridor to measure, so it counts as no
    // target yet.
    if (a->targetState != DT_CROWDAGENT_TARGET_VALID) return -1;
    std::array<float, kMaxCorners * 3> corners{};
    std::array<unsigned char, kMaxCorners> flags{};
    std::array<dtPolyRef, kMaxCorners> refs{};
    const int count = a->corridor.findCorners(corners.data(), flags.data(), refs.data(), kMaxCorners, m.query,
                                              m.crowd->getFilter(a->params.queryFilterType));
    Vector3 at = FromRaw(a->npos);
    float length = 0;
    for (int i = 0; i < count; ++i) {
        const Vector3 c = FromRaw(&corners[static_cast<size_t>(i * 3)]);
        length += glm::distance(at, c);
        at = c;
    }
    // If the corners stop short of the target, the rest is taken as a straight line. With one
    // corner 3 metres off and the target 4 metres beyond it, the result is 7.
    if (count == 0 || !(flags[static_cast<size_t>(count - 1)] & DT_STRAIGHTPATH_END))
        length += glm::distance(at, FromRaw(a->corridor.getTarget()));
    return length;
}

}  // namespace snowroll
