#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "host/audio/AudioClips.h"
#include "host/audio/AudioDevice.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/platform/headless/ScriptedTaps.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/scene/SceneManager.h"

namespace snowroll {
namespace {

// The loudness (root mean square) of a stereo 16-bit recording between two moments.
double Loudness(const std::vector<int16_t>& samples, double from, double to) {
    const auto begin = std::min(samples.size(), static_cast<size_t>(from * kAudioRate) * 2);
    const auto end = std::min(samples.size(), static_cast<size_t>(to * kAudioRate) * 2);
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0;
}

// The loudest sample of a stereo 16-bit recording between two moments.
int Peak(const std::vector<int16_t>& samples, double from, double to) {
    const auto begin = std::min(samples.size(), static_cast<size_t>(from * kAudioRate) * 2);
    const auto end = std::min(samples.size(), static_cast<size_t>(to * kAudioRate) * 2);
    int loudest = 0;
    for (size_t i = begin; i < end; ++i) loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
    return loudest;
}

// A short match heard through the sound device: SDL's "disk" driver writes the
// mixed output to a file at a sound card's pace. Nothing sounds before the
// start button; then the music plays, and once the finger walks the racer the
// rolling snow and the footsteps are heard over it.
TEST(SoundOutputTest, AShortMatchIsHeardThroughTheSoundDevice) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("snowroll-match-audio-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    constexpr double kFrame = 1.0 / 60;
    constexpr double kPress = 0.3, kWalk = 2.0, kEnd = 3.5;
    double pressedAt = 0, walkedAt = 0, endedAt = 0;
    {
        PlayerPrefs::OpenInMemory();
        World world;
        Input::SetScreenSize(Vector2(1080, 1920));
        SceneManager::LoadScene("GamePlay");
        world.Tick(static_cast<float>(kFrame));
        // The rivals stay home: a contest would knock the racer over and silence its steps.
        for (const char* rival : {"Blue", "Green", "Yellow"})
            if (GameObject* r = GameObject::Find(rival)) r->SetActive(false);
        AudioDevice device;
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        ASSERT_TRUE(device.open());
        ASSERT_FALSE(device.silent()) << "the disk driver did not open";

        // Frames at the pace of the clock, as the window runs them; a slow
        // machine lags, so the moments are read off the clock as they happen.
        const auto start = std::chrono::steady_clock::now();
        const auto sinceStart = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        bool pressed = false, walking = false;
        for (double now = kFrame; now < kEnd; now += kFrame) {
            if (!pressed && now >= kPress) {
                ScriptEvent press;
                press.kind = ScriptEvent::Kind::Press;
                press.path = "StartButton";
                ASSERT_FALSE(RunScriptedTap(press).has_value());
                pressed = true;
                pressedAt = sinceStart();
            }
            if (!walking && now >= kWalk) {
                Input::QueueDown(Vector2(540, 600));
                Input::QueueMove(Vector2(540, 900));
                walking = true;
                walkedAt = sinceStart();
            }
            world.Tick(static_cast<float>(kFrame));
            std::this_thread::sleep_until(start + std::chrono::duration<double>(now));
        }
        endedAt = sinceStart();
    }
    std::vector<int16_t> samples(std::filesystem::file_size(out) / sizeof(int16_t));
    std::ifstream(out, std::ios::binary)
        .read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    std::filesystem::remove(out);

    // The recording starts when the device opens, just before the first frame.
    const double seconds = static_cast<double>(samples.size() / 2) / kAudioRate;
    EXPECT_GT(seconds, endedAt - 0.5) << "the output stops before the match did";
    EXPECT_LT(seconds, endedAt + 1.0) << "the output is longer than the match";
    EXPECT_LT(Peak(samples, 0, pressedAt - 0.1), 300) << "something sounds before the start button";
    const double music = Loudness(samples, pressedAt + 0.2, walkedAt - 0.1);
    EXPECT_GT(music, 500) << "no music after the start button";
    const double walk = Loudness(samples, walkedAt + 0.3, endedAt - 0.1);
    EXPECT_GT(walk, music * 1.2) << "the snow and the footsteps are not heard over the music";
}

}  // namespace
}  // namespace snowroll
