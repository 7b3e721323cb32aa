#pragma once
// The game's sounds, synthesized at start-up so no sound files ship: 16-bit
// stereo at 44.1 kHz, interleaved.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace snowroll {

inline constexpr int kAudioRate = 44100;

struct AudioClip {
    std::string name;
    std::vector<int16_t> samples;  // left, right, left, right …
    float seconds() const { return static_cast<float>(samples.size() / 2) / static_cast<float>(kAudioRate); }
};

// "Click", "Coin", "SnowLoop", "Footstep", "Clash", "TriggerTick", "Complete",
// "Fail", "Swipe", "PanelPopUp", "Notification", "ClockTick", "Right", "Wrong",
// "Catch", "Release", "WalkThrough", "MenuMusic", "Music"; built once, on a
// worker thread that PrepareClips starts (waited for here if it is still at
// work, started here if nobody did). The mix is in the clips: every source
// plays at full volume, the gameplay music at a quarter.
const std::vector<AudioClip>& SynthesizedClips();
// Starts building the clips on a worker thread, once; returns at once. The
// first audio source to come to life calls it, so the first sound of a match
// finds its clip made, not a frame spent making all of them.
void PrepareClips();
// Whether the clips are built (never waits).
bool ClipsReady();
// Renders every clip anew (what the first use costs; the benchmark times it).
std::vector<AudioClip> SynthesizeClips();
// Null, with an error in the log, for a name that is not a clip.
const AudioClip* FindClip(std::string_view name);

}  // namespace snowroll
