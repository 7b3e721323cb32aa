#pragma once
// Tweens: a float carried from a start to an end value over a duration, after
// a start delay, along an ease, handed to a callback on every frame update it
// runs and followed by a completion callback. On top of that: an image fading
// to an opacity, an object's scale growing with an overshoot.
//
// Tweens run on scaled time (they stand still at time scale 0) and are updated
// once a frame, after the frame updates, routines and delayed calls. A tween
// made during a frame counts that frame as its start: with no delay it reports
// its start value in that same frame. Each tween is tied to a target object
// and ends, without completing, once that target is destroyed (at the end of
// the frame its destroy was asked in). Overlapping
// tweens of one target all run; killing is explicit.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/core/Math.h"
#include "host/core/Object.h"
#include "host/core/World.h"
#include "host/tween/Ease.h"

namespace snowroll {

class GameObject;
class Image;

using TweenId = uint64_t;

class Tween {
public:
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    Tween& OnUpdate(std::function<void(float value)> handler);
    Tween& OnComplete(std::function<void()> handler);

    TweenId id() const { return id_; }
    float from() const { return from_; }
    float to() const { return to_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    Ease ease() const { return ease_; }

private:
    friend class Tweens;

    TweenId id_ = 0;
    RefBase target_;
    float from_ = 0;
    float to_ = 0;
    float duration_ = 0;
    float delay_ = 0;
    Ease ease_ = kDefaultEase;
    double start_ = 0;
    bool done_ = false;
    std::function<void(float)> apply_;  // what a fade or a scale tween does with the value
    std::function<void(float)> onUpdate_;
    std::function<void()> onComplete_;
};

class Tweens : public WorldSystem {
public:
    explicit Tweens(World& world) : world_(world) {}

    // A float from `from` to `to` over `seconds`, tied to `target`. The returned
    // tween is set up at once (delay, ease, callbacks); the reference holds
    // until the end of the frame.
    static Tween& Value(const Object& target, float from, float to, float seconds);
    // The image's colour alpha from what it is now to `alpha`.
    static Tween& Fade(Image& image, float alpha, float seconds);
    // The object's local scale from what it is now to `scale`, easing out with an
    // overshoot. Its value (what OnUpdate is told) is the share of the way, 0 to 1.
    static Tween& Scale(GameObject& object, const Vector3& scale, float seconds);

    static bool IsRunning(TweenId id);
    // Ends a tween where it stands, without its completion.
    static void Kill(TweenId id);
    // Ends every tween of the target; returns how many there were.
    static int KillAll(const Object& target);
    static int RunningCount();

    void AfterUpdate() override;

private:
    static Tweens* Current();
    Tween& Add(const Object& target, float from, float to, float seconds);
    Tween* Find(TweenId id) const;

    World& world_;
    std::vector<std::unique_ptr<Tween>> tweens_;  // ended ones stay until the walk is over
    int walks_ = 0;
    TweenId nextId_ = 1;
};

}  // namespace snowroll
