/*
 * Walks the object trees of the open scenes, adding each box that qualifies to one shared geometry
 * and noting each broken one as a fault, so that a bad collider does not spoil the rest.
 */
#include "host/nav/WalkableGeometry.h"

#include <fmt/format.h>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/nav/NavMeshAgent.h"
#include "host/physics/CharacterController.h"

namespace snowroll {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Tested on scene roots only; a match leaves out the root's whole tree.
bool Moves(const GameObject& root) {
    return root.GetComponent<CharacterController>() || root.GetComponent<MovableBody>() ||
           root.GetComponent<NavMeshAgent>();
}

// Builds the path from the object upwards, giving for example "Room/Stairs/Step" for a Step under
// Stairs.
std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

void Collect(const GameObject& object, WalkableGeometry& out) {
    // Returning here skips the children too, so nothing below an inactive object or an agent is
    // collected.
    if (!object.activeInHierarchy() || object.GetComponent<NavMeshAgent>()) return;
    for (const BoxCollider* box : object.GetComponents<BoxCollider>()) {
        if (!box->enabled() || box->isTrigger) continue;
        const WorldShape shape = box->worldShape();
        const glm::vec4 turn(shape.rotation.x, shape.rotation.y, shape.rotation.z, shape.rotation.w);
        // The dot product sums the squares of all four rotation parts, so a NaN or infinity in one
        // of them shows in this single test.
        if (!Finite(shape.position) || !Finite(shape.halfExtents) || !std::isfinite(glm::dot(turn, turn))) {
            out.faults.push_back(
                fmt::format("{}: its box collider's place or size is not a finite number", PathOf(object)));
            continue;
        }
        out.geometry.AddBox(shape);
        out.boxes++;
    }
    for (const auto& child : object.children()) Collect(*child, out);
}

}  // namespace

WalkableGeometry CollectWalkableGeometry(const World& world) {
    WalkableGeometry out;
    for (const auto& scene : world.scenes()) {
        if (scene->closing) continue;
        for (const auto& root : scene->roots)
            if (!Moves(*root)) Collect(*root, out);
    }
    return out;
}

}  // namespace snowroll
