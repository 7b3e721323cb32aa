/*
 * Gives a component access to its object and passes its enabling, routines and delayed calls to
 * WorldLifecycle. Calls that start something check the component's state first and log an error
 * when they refuse. Stopping and cancelling go through the current world and do nothing when there
 * is none. Methods called by name are looked up in the component's type information.
 */
#include "host/core/Behaviour.h"

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/WorldInternal.h"

namespace snowroll {

Behaviour::~Behaviour() = default;

// This and the three accessors below need an attached object; they do not check for null.
Transform& Behaviour::transform() const { return life_->gameObject->transform(); }
const std::string& Behaviour::name() const { return life_->gameObject->name(); }
const std::string& Behaviour::tag() const { return life_->gameObject->tag(); }
bool Behaviour::CompareTag(std::string_view t) const { return life_->gameObject->CompareTag(t); }

// The enabled flag alone is not enough: the component must have awoken, not be destroyed, and sit
// on an object active in the hierarchy.
bool Behaviour::isActiveAndEnabled() const {
    const GameObject* object = life_->gameObject;
    return enabled_ && life_->awoken && !life_->destroyed && object && object->activeInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the lifecycle call, so code run by it sees the new value. On an inactive
    // object only the flag changes.
    enabled_ = enabled;
    GameObject* object = life_->gameObject;
    World* world = object ? object->world() : nullptr;
    if (!world || !object->activeInHierarchy()) return;
    if (enabled)
        WorldLifecycle::ActivateComponent(*world, *this);
    else
        WorldLifecycle::DeactivateComponent(*world, *this);
}

// A refused routine yields an empty handle and never begins. Being disabled is no reason for
// refusal here; an inactive object or one being destroyed is.
RoutineHandle Behaviour::StartRoutine(Routine routine) {
    GameObject* object = life_->gameObject;
    World* world = object ? object->world() : nullptr;
    if (!world || !object->activeInHierarchy()) {
        Log::Error("cannot start a routine on {}: its object is not active", object ? name() : Type().name);
        return {};
    }
    // The component can be destroyed on its own while its object lives on, so both are checked.
    if (life_->destroyed || WorldLifecycle::Life(*object).dying) {
        Log::Error("cannot start a routine on {} of {}: it is being destroyed", Type().name, name());
        return {};
    }
    return WorldLifecycle::StartRoutine(*world, *this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (World* world = World::Current()) WorldLifecycle::StopRoutine(*world, handle);
}

void Behaviour::StopAllRoutines() {
    if (World* world = World::Current()) WorldLifecycle::StopRoutinesOf(*world, *this);
}

bool Behaviour::IsRunning(RoutineHandle handle) const {
    World* world = World::Current();
    return world && world->IsRunning(handle);
}

// The name is resolved now rather than when the delay runs out, so a misspelt method is logged at
// the call that named it.
void Behaviour::Invoke(std::string_view method, float seconds) {
    const GameObject* object = life_->gameObject;
    const MethodInfo* info = Type().FindMethod(method);
    if (!info) {
        Log::Error("{} on {}: no method named \"{}\" can be invoked", Type().name, object ? name() : std::string("?"),
                   method);
        return;
    }
    if (life_->destroyed || (object && WorldLifecycle::Life(*object).dying)) {
        Log::Error("{} on {}: cannot invoke \"{}\" while it is being destroyed", Type().name, name(), method);
        return;
    }
    if (World* world = World::Current()) WorldLifecycle::Invoke(*world, *this, *info, seconds);
}

void Behaviour::CancelInvoke() {
    if (World* world = World::Current()) WorldLifecycle::CancelInvokes(*world, *this);
}

void Behaviour::CancelInvoke(std::string_view method) {
    if (World* world = World::Current()) WorldLifecycle::CancelInvokes(*world, *this, method);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    World* world = World::Current();
    return world && WorldLifecycle::IsInvoking(*world, *this, method);
}

// Runs the method at once, without looking at whether the component is enabled or active. The
// result says only that the name was found, not how the method fared.
bool Behaviour::CallMethod(std::string_view method, const MethodArg& arg) {
    const MethodInfo* info = Type().FindMethod(method);
    if (!info) {
        Log::Error("{} on {}: no method named \"{}\"", Type().name, life_->gameObject ? name() : std::string("?"),
                   method);
        return false;
    }
    info->call(*this, arg);
    return true;
}

// The handle is dropped, so a routine started this way cannot be stopped singly through
// StopRoutine.
void StartMethodRoutine(Behaviour& self, Routine routine) { self.StartRoutine(std::move(routine)); }

}  // namespace snowroll
