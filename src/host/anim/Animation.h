#pragma once
// A clip player: named clips of a length, one playing at a time at a speed.
// A clip that does not loop stops at its end; Play starts a clip from its
// beginning. Unknown clip names are an error in the log and play nothing.
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/TypeInfo.h"

namespace snowroll {

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;

    static const std::vector<FieldInfo>& Fields();
    static const char* StructName() { return "AnimationClip"; }
};

class Animation : public Behaviour {
    SNOWROLL_BEHAVIOUR(Animation)
public:
    std::vector<AnimationClip> clips;
    std::string playAutomatically;  // a clip started before the first frame, if set

    void Start() override;
    void Update() override;

    bool Play(std::string_view clip, float speed = 1);
    void Stop();
    bool IsPlaying(std::string_view clip) const;
    bool isPlaying() const { return Playing() != nullptr; }
    // The playing clip's name (empty when none) and its time in seconds.
    std::string_view current() const { return isPlaying() ? std::string_view(Playing()->name) : std::string_view(); }
    float time() const { return time_; }

private:
    const AnimationClip* Playing() const;

    int playing_ = -1;  // an index, so copies and edited clip lists stay sound
    float speed_ = 1;
    float time_ = 0;
};

}  // namespace snowroll
