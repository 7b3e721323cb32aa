#pragma once
// A component attached to a scene object. The host calls it at fixed moments:
//   Awake        when its object is created (or first activated)
//   OnEnable     each time it becomes enabled and its object active
//   Start        once, before its first frame update or physics step
//   FixedUpdate  each physics step
//   Update       each frame update
//   LateUpdate   each late frame update
//   OnTrigger*   when a trigger volume it or its object owns reports a contact
//   OnDisable    each time it stops being enabled and active
//   OnDestroy    when its object is destroyed (only if it was awoken)
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/core/LiveState.h"
#include "host/core/Object.h"
#include "host/core/Routine.h"
#include "host/core/TypeInfo.h"

namespace snowroll {

class GameObject;
class Transform;
class Collider;

// What the world keeps of one behaviour while it lives in an object.
struct BehaviourLife {
    GameObject* gameObject = nullptr;
    uint64_t order = 0;   // its place in the world's update order, while registered (0: not registered)
    uint8_t onLists = 0;  // the world's callback lists it is on, one bit each
    bool awoken = false;
    bool started = false;
    bool enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed = false;
};

class Behaviour : public Object {
public:
    Behaviour() = default;
    // A copy is a definition: it starts detached, not yet awoken or started.
    Behaviour(const Behaviour&) = default;
    Behaviour& operator=(const Behaviour&) = delete;
    ~Behaviour() override;

    GameObject& gameObject() const { return *life_->gameObject; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return life_->destroyed; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnDestroy() {}

    // Timed routines that belong to this behaviour.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // Delayed calls of a registered method by name.
    void Invoke(std::string_view method, float seconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    // Runs a registered method now; false (and an error in the log) when unknown.
    bool CallMethod(std::string_view method, const MethodArg& arg = {});

    template <typename T>
    T* GetComponent() const;

    virtual const TypeInfo& Type() const = 0;
    virtual std::unique_ptr<Behaviour> CloneBehaviour() const = 0;

    // Whether this is a Collider: the physics world picks colliders out of an
    // object's components every step, without a cast for each.
    bool isCollider() const { return isCollider_; }

protected:
    bool isCollider_ = false;  // set by Collider alone

private:
    friend class WorldLifecycle;

    bool enabled_ = true;
    LiveState<BehaviourLife> life_;
};

using Component = Behaviour;

}  // namespace snowroll
