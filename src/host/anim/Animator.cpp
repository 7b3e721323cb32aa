/*
 * Stores parameters and layer weights in maps that hold only what has been set, the getters
 * supplying the defaults, and runs the inverse-kinematics handlers from LateUpdate. The flag
 * inIKPass_ is true only while those handlers run, and SetSpineLocalRotation relies on it to
 * refuse other callers.
 */
#include "host/anim/Animator.h"

#include "host/core/GameObject.h"
#include "host/core/Log.h"

namespace snowroll {

void Animator::SetBool(std::string_view parameter, bool value) {
    // The map's transparent comparison finds a string_view as it is; a string is built only for a
    // parameter's first value.
    auto it = bools_.find(parameter);
    if (it == bools_.end())
        bools_.emplace(std::string(parameter), value);
    else
        it->second = value;
}

bool Animator::GetBool(std::string_view parameter) const {
    auto it = bools_.find(parameter);
    return it != bools_.end() && it->second;
}

void Animator::SetInteger(std::string_view parameter, int value) {
    auto it = integers_.find(parameter);
    if (it == integers_.end())
        integers_.emplace(std::string(parameter), value);
    else
        it->second = value;
}

int Animator::GetInteger(std::string_view parameter) const {
    auto it = integers_.find(parameter);
    return it == integers_.end() ? 0 : it->second;
}

bool Animator::IsLayer(int layer) const {
    if (layer >= 0 && layer < layerCount) return true;
    Log::Error("animator on {}: no layer {} (it has {})", gameObject().name(), layer, layerCount);
    return false;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // The base layer's weight is fixed, so setting it is ignored without an error.
    if (!IsLayer(layer) || layer == 0) return;
    layerWeights_[layer] = math::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    if (!IsLayer(layer)) return 0;
    if (layer == 0) return 1;
    auto it = layerWeights_.find(layer);
    return it == layerWeights_.end() ? 0.0f : it->second;
}

void Animator::AddIKHandler(Behaviour& owner, IKHandler handler) {
    ikHandlers_.push_back({&owner, std::move(handler)});
}

void Animator::LateUpdate() {
    std::erase_if(ikHandlers_, [](const IKEntry& e) { return !e.owner.Get(); });
    // Cleared before the handlers run, so last frame's rotation does not linger when none of them
    // sets it.
    spine_.reset();
    inIKPass_ = true;
    // A copy, so a handler may add another without disturbing the walk.
    const auto handlers = ikHandlers_;
    for (const IKEntry& e : handlers)
        if (Behaviour* owner = e.owner.Get(); owner && owner->isActiveAndEnabled()) e.handler(0);
    inIKPass_ = false;
}

void Animator::SetSpineLocalRotation(const Quaternion& rotation) {
    if (!inIKPass_) {
        Log::Error("animator on {}: the spine can only be set during the inverse-kinematics pass", gameObject().name());
        return;
    }
    // When several handlers set the spine in one pass, the last one wins.
    spine_ = rotation;
}

SNOWROLL_REGISTER(Animator, {SNOWROLL_FIELD(Animator, speed), SNOWROLL_FIELD(Animator, layerCount)}, {})

}  // namespace snowroll
