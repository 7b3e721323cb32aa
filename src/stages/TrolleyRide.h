#pragma once
// What the player's and the rivals' trolley lifts share: the straight-line
// steps of the trolley and of the racer stepping off, and the check of the
// lift's scene references.
#include <string_view>
#include <utility>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Math.h"

namespace snowroll::trolley {

// The trolley's speed out and home, and the racer's stepping off, in units per second.
inline constexpr float kTrolleySpeed = 15;
inline constexpr float kStepOffSpeed = 5;
// The racer has stepped off once it is this close to its spot.
inline constexpr float kStepOffReach = 0.1f;
// How long boarding takes before the racer is frozen, in seconds.
inline constexpr double kBoardingTime = 0.2;

// Moves the trolley's local position towards `to` by at most `maxDistance`.
inline void Slide(GameObject& trolley, const Vector3& to, float maxDistance) {
    Transform& t = trolley.transform();
    t.SetLocalPosition(math::MoveTowards(t.localPosition(), to, maxDistance));
}

// Moves a racer's world position towards `spot` by at most `maxDistance`.
inline void Step(Transform& racer, const Vector3& spot, float maxDistance) {
    racer.SetPosition(math::MoveTowards(racer.position(), spot, maxDistance));
}

inline bool SteppedOff(const Transform& racer, const GameObject& spot) {
    return glm::distance(racer.position(), spot.transform().position()) <= kStepOffReach;
}

// True when the trolley, its end position and the step-off spot are all set;
// otherwise an error naming the lift and each one missing.
inline bool HasTrack(std::string_view type, std::string_view lift, const GameObject* trolley,
                     const GameObject* trolleyTarget, const GameObject* playerTarget) {
    const std::pair<const char*, const GameObject*> parts[] = {
        {"Trolley", trolley}, {"TrolleyTarget", trolleyTarget}, {"PlayerTarget", playerTarget}};
    bool complete = true;
    for (const auto& [field, object] : parts) {
        if (object) continue;
        Log::Error("{} on {}: no {} is set; the lift does not ride", type, lift, field);
        complete = false;
    }
    return complete;
}

}  // namespace snowroll::trolley
