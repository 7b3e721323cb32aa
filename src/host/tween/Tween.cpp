/*
 * Keeps the running tweens of a world in one list and walks it once per AfterUpdate. Value, Fade
 * and Scale add an entry stamped with the current clock time, and the setters then adjust it in
 * place. Killing, finishing or losing the target only marks a tween as done; entries are erased
 * when the outermost walk is over. That is what lets callbacks add and kill tweens in the middle
 * of a walk.
 */
#include "host/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/ui/Image.h"

namespace snowroll {

namespace {

// A tween ends on the frame whose time reaches its end within this much.
constexpr double kEndSlack = 1e-6;

// Negative, infinite and NaN times are logged and become 0, so the arithmetic of the walk sees
// only finite values.
float CheckedSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Log::Error("tween: a {} of {} s counts as 0 s", what, seconds);
    return 0;
}

// An object or component already marked destroyed counts as gone even while the reference still
// finds it.
bool Alive(const RefBase& target) {
    Object* object = target.GetObject();
    if (!object) return false;
    if (auto* go = dynamic_cast<GameObject*>(object)) return !go->isDestroyed();
    if (auto* component = dynamic_cast<Behaviour*>(object)) return !component->isDestroyed();
    return true;
}

}  // namespace

Tween& Tween::SetDelay(float seconds) {
    delay_ = CheckedSeconds(seconds, "delay");
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void(float value)> handler) {
    onUpdate_ = std::move(handler);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> handler) {
    onComplete_ = std::move(handler);
    return *this;
}

Tweens* Tweens::Current() {
    World* world = World::Current();
    return world ? &world->GetSystem<Tweens>() : nullptr;
}

Tween& Tweens::Add(const Object& target, float from, float to, float seconds) {
    auto tween = std::make_unique<Tween>();
    tween->id_ = nextId_++;
    tween->target_.Reset(&target);
    tween->from_ = from;
    tween->to_ = to;
    tween->duration_ = CheckedSeconds(seconds, "duration");
    tween->start_ = world_.clock().time;
    tweens_.push_back(std::move(tween));
    return *tweens_.back();
}

// With no world, callers still get a tween they can chain setters on. It is one shared object,
// cleared on each such call, and its id of 0 matches no real tween, since ids start at 1.
Tween& Tweens::Value(const Object& target, float from, float to, float seconds) {
    if (Tweens* tweens = Current()) return tweens->Add(target, from, to, seconds);
    // Without a world nothing would ever run it: it is set up and forgotten.
    Log::Error("tween: no world is running; the tween never runs");
    static Tween unused;
    unused = Tween();
    return unused;
}

Tween& Tweens::Fade(Image& image, float alpha, float seconds) {
    Tween& tween = Value(image, image.color.a, alpha, seconds);
    // The image is captured by reference, which holds because the walk checks that the target is
    // alive before it calls this.
    tween.apply_ = [&image](float value) { image.color.a = value; };
    return tween;
}

Tween& Tweens::Scale(GameObject& object, const Vector3& scale, float seconds) {
    Tween& tween = Value(object, 0, 1, seconds);
    tween.ease_ = Ease::OutBack;
    // The starting scale is read now, not when a delay runs out, so later changes to the scale are
    // overwritten once the tween starts.
    const Vector3 start = object.transform().localScale();
    tween.apply_ = [&object, start, scale](float share) {
        object.transform().SetLocalScale(start + (scale - start) * share);
    };
    return tween;
}

// A done tween may still be in the list, but counts as not found.
Tween* Tweens::Find(TweenId id) const {
    for (const auto& tween : tweens_)
        if (tween->id_ == id && !tween->done_) return tween.get();
    return nullptr;
}

bool Tweens::IsRunning(TweenId id) {
    Tweens* tweens = Current();
    return tweens && tweens->Find(id);
}

void Tweens::Kill(TweenId id) {
    if (Tweens* tweens = Current())
        if (Tween* tween = tweens->Find(id)) tween->done_ = true;
}

// Matches the exact target only: a fade is tied to its image, so killing by the game object leaves
// it running.
int Tweens::KillAll(const Object& target) {
    Tweens* tweens = Current();
    if (!tweens) return 0;
    int killed = 0;
    for (const auto& tween : tweens->tweens_)
        if (!tween->done_ && tween->target_.GetObject() == &target) {
            tween->done_ = true;
            ++killed;
        }
    return killed;
}

int Tweens::RunningCount() {
    Tweens* tweens = Current();
    if (!tweens) return 0;
    return static_cast<int>(
        std::count_if(tweens->tweens_.begin(), tweens->tweens_.end(), [](const auto& tween) { return !tween->done_; }));
}

void Tweens::AfterUpdate() {
    const double now = world_.clock().time;
    // A callback may cause another walk inside this one; the count keeps that inner walk from
    // erasing entries the outer one is still using.
    ++walks_;
    // Tweens that callbacks make during the walk join at its end and run in it too.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // The list may reallocate when a callback adds a tween, but each tween is held by its own
        // pointer, so this reference stays good.
        Tween& tween = *tweens_[i];
        if (tween.done_) continue;
        if (!Alive(tween.target_)) {
            tween.done_ = true;
            continue;
        }
        // Made at 2.0 s with a delay of 0.5 s and a duration of 1 s, at 2.75 s the elapsed time is
        // 0.25 s. The default ease turns that share into 0.4375, so a tween from 0 to 8 reports
        // 3.5.
        const double elapsed = now - tween.start_ - tween.delay_;
        if (elapsed < -kEndSlack) continue;
        // A duration of 0 ends here as soon as the delay is over, so the division below never sees
        // it.
        const bool ends = elapsed >= tween.duration_ - kEndSlack;
        const float share = ends ? 1.0f : static_cast<float>(std::max(0.0, elapsed) / tween.duration_);
        const float value = ends ? tween.to_ : tween.from_ + (tween.to_ - tween.from_) * EaseValue(tween.ease_, share);
        // Marked before the callbacks, so they already see the tween as not running and an inner
        // walk can't finish it a second time.
        if (ends) tween.done_ = true;
        if (tween.apply_) tween.apply_(value);
        if (tween.onUpdate_) tween.onUpdate_(value);
        // Looks at the target again because the callbacks just above may have destroyed it.
        if (ends && tween.onComplete_ && Alive(tween.target_)) tween.onComplete_();
    }
    --walks_;
    if (walks_ == 0) std::erase_if(tweens_, [](const auto& tween) { return tween->done_; });
}

}  // namespace snowroll
