// The navigation mesh of the largest level, Level3: measuring its walkable
// geometry into a mesh, and one frame of a crowd of 50 agents wandering it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavWorld.h"
#include "host/nav/WalkableGeometry.h"
#include "host/scene/SceneLoader.h"
#include "host/scene/SceneManager.h"

namespace snowroll {
namespace {

// Times a navigation mesh build and a frame of agents walking, both on the same level opened
// additively. The build benchmark gathers the geometry and builds its own mesh in each iteration.
// The crowd benchmark uses the mesh held by NavWorld, and needs the gathered vertices only to
// bound the random points that SomewhereOn turns into starts and destinations.
Scene* OpenLevel3(World& world) {
    return world.GetSystem<SceneManager>().Open(LoadSceneData("Level3", {}), LoadSceneMode::Additive);
}

void BM_NavMeshBuildLevel3(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    // No return is needed: once an error is set, the timed loop runs no iterations.
    if (!OpenLevel3(world)) state.SkipWithError("Level3 did not load");
    int polygons = 0;
    for (auto _ : state) {
        const WalkableGeometry walkable = CollectWalkableGeometry(world);
        std::string error;
        auto mesh = NavMesh::Build(walkable.geometry, NavBuildSettings{}, error);
        if (!mesh) state.SkipWithError(error.c_str());
        polygons = mesh ? mesh->polygonCount() : 0;
        state.counters["boxes"] = walkable.boxes;
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuildLevel3)->Unit(benchmark::kMillisecond);

// A point of the mesh somewhere in the level.
Vector3 SomewhereOn(const NavMesh& mesh, const Vector3& low, const Vector3& high) {
    // Guesses are drawn from the box until one has mesh near it, and the mesh point is returned,
    // not the guess. Tries are not limited, so the box must overlap the mesh.
    for (;;) {
        const Vector3 guess(Random::Range(low.x, high.x), Random::Range(low.y, high.y), Random::Range(low.z, high.z));
        Vector3 onMesh;
        if (mesh.NearestPoint(guess, 3, onMesh)) return onMesh;
    }
}

void BM_NavCrowdFrame50Agents(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Random::InitState(7);
    World world;
    if (!OpenLevel3(world)) state.SkipWithError("Level3 did not load");
    NavWorld& nav = world.GetSystem<NavWorld>();
    NavMesh* mesh = nav.mesh();
    if (!mesh) {
        state.SkipWithError("Level3 has no navigation mesh");
        return;
    }
    const WalkableGeometry walkable = CollectWalkableGeometry(world);
    // The box starts inside out, so the first vertex replaces both corners: x values 2 and 5 give
    // low 2 and high 5.
    Vector3 low(1e9f), high(-1e9f);
    for (const Vector3& v : walkable.geometry.vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    Scene& crowd = world.CreateScene("Crowd");
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        // Each agent is positioned on the mesh before AddRoot hands its object to the scene, which
        // then owns it.
        auto object = std::make_unique<GameObject>("Agent" + std::to_string(i));
        object->transform().SetPosition(SomewhereOn(*mesh, low, high));
        NavMeshAgent& agent = object->AddComponent<NavMeshAgent>();
        agent.speed = 4;
        agents.push_back(&agent);
        world.AddRoot(crowd, std::move(object));
    }
    // The clock now reads frames of 1/60 s, and the mesh is built again for both scenes.
    world.Tick(1.0f / 60.0f);
    // The pointer taken before the tick belongs to the earlier build, so it is fetched again.
    mesh = nav.mesh();
    for (auto _ : state) {
        for (NavMeshAgent* agent : agents)
            if (!agent->hasPath()) agent->SetDestination(SomewhereOn(*mesh, low, high));
        // Calling this directly, not through a tick, leaves the rest of the frame out of the time.
        nav.AfterUpdate();
    }
    int walking = 0;
    for (const NavMeshAgent* agent : agents) walking += agent->hasPath();
    state.counters["walking"] = walking;
    state.counters["builds"] = nav.buildCount();
}
BENCHMARK(BM_NavCrowdFrame50Agents)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace snowroll
