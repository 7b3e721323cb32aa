#include "host/core/Behaviour.h"

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"

namespace snowroll {

Behaviour::Behaviour(const Behaviour& other) : Object(other), enabled_(other.enabled_) {}

Behaviour::~Behaviour() = default;

Transform& Behaviour::transform() const { return gameObject_->transform(); }
const std::string& Behaviour::name() const { return gameObject_->name(); }
const std::string& Behaviour::tag() const { return gameObject_->tag(); }
bool Behaviour::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && awoken_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World* world = gameObject_ ? gameObject_->world() : nullptr;
    if (!world || !gameObject_->activeInHierarchy()) return;
    if (enabled)
        world->ActivateComponent(*this);
    else
        world->DeactivateComponent(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    World* world = gameObject_ ? gameObject_->world() : nullptr;
    if (!world || !gameObject_->activeInHierarchy()) {
        Log::Error("cannot start a routine on {}: its object is not active", gameObject_ ? name() : Type().name);
        return {};
    }
    if (destroyed_ || gameObject_->dying_) {
        Log::Error("cannot start a routine on {} of {}: it is being destroyed", Type().name, name());
        return {};
    }
    return world->StartRoutine(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (World* world = World::Current()) world->StopRoutine(handle);
}

void Behaviour::StopAllRoutines() {
    if (World* world = World::Current()) world->StopRoutinesOf(*this);
}

bool Behaviour::IsRunning(RoutineHandle handle) const {
    World* world = World::Current();
    return world && world->IsRunning(handle);
}

void Behaviour::Invoke(std::string_view method, float seconds) {
    const MethodInfo* info = Type().FindMethod(method);
    if (!info) {
        Log::Error("{} on {}: no method named \"{}\" can be invoked", Type().name,
                   gameObject_ ? name() : std::string("?"), method);
        return;
    }
    if (destroyed_ || (gameObject_ && gameObject_->dying_)) {
        Log::Error("{} on {}: cannot invoke \"{}\" while it is being destroyed", Type().name, name(), method);
        return;
    }
    if (World* world = World::Current()) world->Invoke(*this, *info, seconds);
}

void Behaviour::CancelInvoke() {
    if (World* world = World::Current()) world->CancelInvokes(*this);
}

void Behaviour::CancelInvoke(std::string_view method) {
    if (World* world = World::Current()) world->CancelInvokes(*this, method);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    World* world = World::Current();
    return world && world->IsInvoking(*this, method);
}

bool Behaviour::CallMethod(std::string_view method, const MethodArg& arg) {
    const MethodInfo* info = Type().FindMethod(method);
    if (!info) {
        Log::Error("{} on {}: no method named \"{}\"", Type().name, gameObject_ ? name() : std::string("?"), method);
        return false;
    }
    info->call(*this, arg);
    return true;
}

void StartMethodRoutine(Behaviour& self, Routine routine) { self.StartRoutine(std::move(routine)); }

}  // namespace snowroll
