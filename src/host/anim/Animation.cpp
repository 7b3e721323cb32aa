/*
 * Keeps the playing clip as an index into clips, with -1 for none, and advances its time each
 * frame. Play sets index, speed and time together, and Update clears the index when a clip that
 * does not loop ends.
 */
#include "host/anim/Animation.h"

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"

namespace snowroll {

const std::vector<FieldInfo>& AnimationClip::Fields() {
    static const std::vector<FieldInfo> fields = {SNOWROLL_FIELD(AnimationClip, name),
                                                  SNOWROLL_FIELD(AnimationClip, length),
                                                  SNOWROLL_FIELD(AnimationClip, loop)};
    return fields;
}

void Animation::Start() {
    if (!playAutomatically.empty()) Play(playAutomatically);
}

const AnimationClip* Animation::Playing() const {
    // The list may have shrunk since Play, so an index past its end counts as nothing playing.
    return playing_ >= 0 && playing_ < static_cast<int>(clips.size()) ? &clips[static_cast<size_t>(playing_)] : nullptr;
}

void Animation::Update() {
    const AnimationClip* clip = Playing();
    if (!clip) return;
    time_ += Time::deltaTime() * speed_;
    // A clip of length 1 at speed 2 ends after half a second. A looping clip's time is not wrapped
    // and grows past its length.
    if (!clip->loop && time_ >= clip->length) {
        time_ = clip->length;
        playing_ = -1;
    }
}

bool Animation::Play(std::string_view clip, float speed) {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clip) {
            playing_ = static_cast<int>(i);
            speed_ = speed;
            time_ = 0;
            return true;
        }
    // The clip already playing, if there is one, goes on.
    Log::Error("animation on {}: no clip \"{}\"", gameObject().name(), clip);
    return false;
}

void Animation::Stop() { playing_ = -1; }

bool Animation::IsPlaying(std::string_view clip) const { return isPlaying() && Playing()->name == clip; }

SNOWROLL_REGISTER(Animation, {SNOWROLL_FIELD(Animation, clips), SNOWROLL_FIELD(Animation, playAutomatically)}, {})

}  // namespace snowroll
