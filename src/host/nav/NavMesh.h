#pragma once
// A navigation mesh over walkable triangles, and the crowd of agents that walk
// it, steering round each other. Agents are numbered by the crowd; a number
// stays theirs until they are removed. Built once; a new mesh is built when the
// walkable geometry changes.
#include <memory>
#include <string>
#include <vector>

#include "host/core/Math.h"

namespace snowroll {

struct WorldShape;

// Triangles in world space, wound either way; what faces up within the
// slope limit is walkable, the rest only blocks.
struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three vertex indices each

    // The twelve triangles of a box volume.
    void AddBox(const WorldShape& box);
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

// How the walkable surface is measured; the agent sizes set how far from
// walls the mesh keeps and what it climbs.
struct NavBuildSettings {
    float cellSize = 0.3f;  // horizontal, metres
    float cellHeight = 0.1f;
    float agentHeight = 2.0f;
    float agentRadius = 0.4f;
    float agentMaxClimb = 0.45f;
    float agentMaxSlope = 45.0f;      // degrees
    int maxCells = 16 * 1024 * 1024;  // a larger grid is refused as broken geometry
};

enum class NavPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 8.0f;
};

// A path from one point to another, as far as it goes.
struct NavPath {
    NavPathStatus status = NavPathStatus::PathInvalid;
    std::vector<Vector3> corners;  // from the start on the mesh to the end reached
    float length = 0;
};

class NavMesh {
public:
    static constexpr int kMaxAgents = 128;

    // A mesh of the geometry; null with the reason in `error` when there is
    // nothing to walk on or the geometry cannot be measured.
    static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                          std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    int polygonCount() const;
    // The nearest point of the mesh within `reach` metres across (and twice
    // that up and down); false when there is none.
    bool NearestPoint(const Vector3& point, float reach, Vector3& onMesh) const;
    // The path from `from` to `to`, both taken to the nearest point of the mesh.
    NavPath FindPath(const Vector3& from, const Vector3& to) const;

    // ---- the crowd
    // -1 when the crowd is full.
    int AddAgent(const Vector3& position, const NavAgentParams& params);
    void RemoveAgent(int agent);
    void SetAgentParams(int agent, const NavAgentParams& params);
    // Whether the agent stands on the mesh (one placed off it never moves).
    bool AgentOnMesh(int agent) const;
    bool RequestMove(int agent, const Vector3& target);
    void ResetMove(int agent);
    void Update(float seconds);
    Vector3 AgentPosition(int agent) const;
    Vector3 AgentVelocity(int agent) const;
    // The length of the way left along the agent's corridor to its target;
    // negative while it has no target.
    float AgentRemainingDistance(int agent);

private:
    NavMesh();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace snowroll
