#pragma once
// The lifecycle plumbing between the world and its objects, apart from the
// public face in World.h. GameObject, Behaviour, Transform and routines reach
// the world through WorldLifecycle, and the world reaches what it keeps in its
// objects through it too; host systems that mirror placements (physics) use
// its moved transforms. Game code never includes this header.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Routine.h"
#include "host/core/World.h"

namespace snowroll {

// One started routine: the chain of frames it runs and what it waits for.
struct RoutineState {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    Routine::Handle root;
    Routine::Handle current;  // the innermost frame: the one running or waiting
    Routine::Handle cutAt;    // an awaited frame to end once this routine next waits
    WaitKind kind = WaitKind::None;
    double wakeTime = 0;
    uint64_t serial = 0;
    std::function<bool()> until;
    bool running = false;
    bool finished = false;
};

// Walks the trees parent before child, without recursion. An object's children
// are taken once its own visit is over, as they are then; visit returns whether
// to go below the object.
template <typename Visit>
void WalkTrees(const std::vector<GameObject*>& roots, Visit&& visit) {
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (!visit(*object)) continue;
        const auto& children = object->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
    }
}

class WorldLifecycle {
public:
    // ---- objects and components (GameObject, Behaviour)
    static void EnterWorld(World& world, GameObject& object) { world.EnterWorld({&object}); }
    static void RegisterComponent(World& world, Behaviour& component) { world.RegisterComponent(component); }
    static void ActivateComponent(World& world, Behaviour& component) { world.ActivateComponent(component); }
    static void DeactivateComponent(World& world, Behaviour& component) { world.DeactivateComponent(component); }
    static void QueueDestroy(World& world, GameObject& object) { world.QueueDestroy(object); }
    static void QueueDestroy(World& world, Behaviour& component) { world.QueueDestroy(component); }

    // ---- routines and delayed calls (Behaviour, Routine)
    static RoutineHandle StartRoutine(World& world, Behaviour& owner, Routine routine) {
        return world.StartRoutine(owner, std::move(routine));
    }
    static void StopRoutine(World& world, RoutineHandle handle) { world.StopRoutine(handle); }
    static void StopRoutinesOf(World& world, const Behaviour& owner) { world.StopRoutinesOf(owner); }
    static void SuspendRoutine(World& world, RoutineState& state, WaitKind kind, double seconds,
                               std::function<bool()> until) {
        world.SuspendRoutine(state, kind, seconds, std::move(until));
    }
    static void Invoke(World& world, Behaviour& owner, const MethodInfo& method, float seconds) {
        world.Invoke(owner, method, seconds);
    }
    static void CancelInvokes(World& world, const Behaviour& owner, std::string_view method = {}) {
        world.CancelInvokes(owner, method);
    }
    static bool IsInvoking(const World& world, const Behaviour& owner, std::string_view method) {
        return world.IsInvoking(owner, method);
    }

    // ---- moved transforms (Transform; systems that mirror placements)
    static void TrackMovedTransforms(World& world) { world.trackMovedTransforms_ = true; }
    // Notes a transform whose own placement or parent changed, once until the
    // list is next handed out.
    static void NoteMoved(Transform& transform);
    // The transforms noted since the last call (a moved parent stands for its
    // whole subtree), each once.
    static std::vector<Ref<Transform>> TakeMovedTransforms(World& world);
    // The same into a list the caller keeps, so neither list is grown afresh each step.
    static void TakeMovedTransforms(World& world, std::vector<Ref<Transform>>& into);

    // ---- what the world keeps in its objects (World; objects and behaviours for each other)
    static BehaviourLife& Life(Behaviour& component) { return component.life_.get(); }
    static ObjectLife& Life(GameObject& object) { return object.life_; }
    static const ObjectLife& Life(const GameObject& object) { return object.life_; }
    // A detached object becomes a root of the scene, active as it is itself.
    static void PlaceAsRoot(GameObject& object, Scene& scene) {
        object.parent_ = nullptr;
        object.scene_ = &scene;
        object.activeInHierarchy_ = object.activeSelf_;
    }
    // Active in the hierarchy as its parent and its own flag say, with no calls.
    static void SettleActive(GameObject& object) {
        object.activeInHierarchy_ = object.activeSelf_ && (!object.parent_ || object.parent_->activeInHierarchy_);
    }
    // The list that owns the object: its parent's children or its scene's roots.
    static std::vector<std::unique_ptr<GameObject>>& OwningList(GameObject& object) {
        return object.parent_ ? object.parent_->children_ : object.scene_->roots;
    }
    static std::vector<std::unique_ptr<Behaviour>>& Components(GameObject& object) { return object.components_; }
};

}  // namespace snowroll
