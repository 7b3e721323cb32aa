/*
 * Checks sound from the sample data up to the device's mixed output. Clips are looked up by name
 * and measured for length, loudness and clean loops. Sources are then played without a device,
 * where world time decides when a clip ends, and through SDL's dummy and disk drivers, where the
 * device does the playing. The driver is chosen by environment variables that must be set while
 * the AudioDevice is being constructed. The disk test runs in real time and analyses the file that
 * the driver wrote.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "host/audio/AudioClips.h"
#include "host/audio/AudioDevice.h"
#include "host/audio/AudioSource.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

TEST(AudioClips, EveryGameSoundIsSynthesizedAndAudible) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    for (const Case& c :
         {Case{"Click", 0.02f, 0.2f}, Case{"Coin", 0.1f, 1}, Case{"SnowLoop", 0.5f, 5}, Case{"Footstep", 0.05f, 0.5f},
          Case{"Clash", 0.2f, 1.5f}, Case{"TriggerTick", 0.02f, 0.2f}, Case{"Complete", 0.5f, 3}, Case{"Fail", 0.5f, 3},
          Case{"Swipe", 0.1f, 1}, Case{"PanelPopUp", 0.05f, 0.5f}, Case{"Notification", 0.2f, 1.5f},
          Case{"ClockTick", 0.4f, 2}, Case{"Right", 0.2f, 1}, Case{"Wrong", 0.2f, 1}, Case{"Catch", 0.1f, 1},
          Case{"Release", 0.1f, 1}, Case{"WalkThrough", 0.2f, 1.5f}, Case{"MenuMusic", 4, 60}, Case{"Music", 4, 60}}) {
        // ASSERT_NE returns from the function it stands in. Inside this lambda it gives up only
        // the current clip, and the loop goes on to the next.
        [&] {
            const AudioClip* clip = FindClip(c.name);
            ASSERT_NE(clip, nullptr) << c.name;
            EXPECT_GE(clip->seconds(), c.minSeconds) << c.name;
            EXPECT_LE(clip->seconds(), c.maxSeconds) << c.name;
            // Left and right samples alternate, so an odd count would leave half a frame and swap
            // the sides when the clip repeats.
            EXPECT_EQ(clip->samples.size() % 2, 0u) << c.name << " is not whole stereo frames";
            int peak = 0;
            // The peak is taken as int because the magnitude of -32768 does not fit in an int16_t.
            for (int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
            EXPECT_GT(peak, 3000) << c.name << " is (nearly) silent";
        }();
    }
    EXPECT_EQ(FindClip("NoSuchSound"), nullptr);
}

TEST(AudioClips, LoopsJoinWithoutAStepAtTheirSeam) {
    for (const char* name : {"SnowLoop", "ClockTick", "MenuMusic", "Music"}) {
        const AudioClip* clip = FindClip(name);
        ASSERT_NE(clip, nullptr) << name;
        const auto& s = clip->samples;
        // The jump from the last frame back to the first, against the clip's typical step.
        int seam = 0;
        // A step can be as large as 65535, so a 32-bit sum could overflow after about 32,800
        // steps.
        long long steps = 0;
        for (size_t c = 0; c < 2; ++c) {
            // Neighbours of the same channel lie two samples apart. The first frame's sample c is
            // therefore compared with the one at size - 2 + c, in the last frame.
            seam = std::max(seam, std::abs(s[c] - s[s.size() - 2 + c]));
            for (size_t i = c + 2; i < s.size(); i += 2) steps += std::abs(s[i] - s[i - 2]);
        }
        const double typical = static_cast<double>(steps) / static_cast<double>(s.size());
        // The floor of 200 is for quiet clips. A typical step of 30 would allow a seam of only
        // 120, but 200 passes; a typical step of 100 allows 400.
        EXPECT_LE(seam, std::max(4 * typical, 200.0)) << name << " clicks where it loops";
    }
}

class AudioSourceTest : public test::WorldFixture {
protected:
    AudioSource& Source(const char* clip, bool loop = false) {
        auto& source = Make("Speaker").AddComponent<AudioSource>();
        source.clip = clip;
        source.loop = loop;
        return source;
    }
};

TEST_F(AudioSourceTest, TheClipsAreMadeOnceASourceComesToLifeBeforeAnyPlays) {
    // Play is never called: adding the source is enough to start making the clips on a worker
    // thread.
    Source("Music");
    // Bounded, for a slow machine: the worker needs a fraction of this.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // If the clips never become ready, the loop ends at the deadline and the check below fails,
    // where an open wait would hang the run.
    while (!ClipsReady() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ClipsReady());
    EXPECT_NE(FindClip("Music"), nullptr);
}

TEST_F(AudioSourceTest, WithoutADeviceASourceKeepsTheClipsTime) {
    AudioSource& coin = Source("Coin");
    AudioSource& loop = Source("SnowLoop", true);
    coin.Play();
    loop.Play();
    EXPECT_TRUE(coin.isPlaying());
    // No device is open, so the source ends by the world's clock. The extra 0.05 s carries that
    // clock past the clip's end.
    RunFor(FindClip("Coin")->seconds() + 0.05);
    EXPECT_FALSE(coin.isPlaying()) << "a clip ends by itself";
    RunFor(FindClip("SnowLoop")->seconds() * 2);
    EXPECT_TRUE(loop.isPlaying()) << "a looping clip goes on";
    loop.Stop();
    EXPECT_FALSE(loop.isPlaying());
    coin.Play();
    coin.gameObject().SetActive(false);
    EXPECT_FALSE(coin.isPlaying()) << "a hidden source goes quiet";
}

TEST_F(AudioSourceTest, UnknownClipsDoNotPlayAndVolumeStaysInRange) {
    AudioSource& source = Source("NoSuchSound");
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    source.SetVolume(3);
    EXPECT_EQ(source.volume, 1);
    source.SetVolume(-1);
    EXPECT_EQ(source.volume, 0);
}

TEST_F(AudioSourceTest, OnTheSilentDriverSourcesPlayAndStop) {
    AudioSource& early = Source("SnowLoop", true);
    early.Play();  // before the window's device opens
    // The variable is set only around the constructor, which has to pick the driver up there.
    // Clearing it afterwards keeps the choice from leaking into later tests in this process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice device;
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(device.open());
    AudioSource& music = Source("Music", true);
    AudioSource& click = Source("Click");
    // How many of the device's channels play the clip.
    const auto channelsPlaying = [&](const char* name) {
        int count = 0;
        // Compares the clip on each of the first 64 channels, so a second copy left behind by a
        // restart would be counted. The name must be a known clip, as the result of FindClip is
        // dereferenced.
        for (int channel = 0; channel < 64; ++channel) count += device.IsPlaying(channel, *FindClip(name)) ? 1 : 0;
        return count;
    };
    music.Play();
    click.Play();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(click.isPlaying());
    music.Play();  // again from the start: still one sound
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(channelsPlaying("Music"), 1);
    music.Stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(early.isPlaying()) << "a source started before the device keeps its own time";
}

// SDL's "disk" driver writes the mixed output to a file at the pace of a
// sound card: the music is heard under an effect, at the length played.
TEST_F(AudioSourceTest, TheMixedOutputHoldsTheMusicAndAnEffectOnTop) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("snowroll-disk-audio-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    using Clock = std::chrono::steady_clock;
    const auto wait = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
    Clock::time_point opened, closed;
    {
        AudioDevice device;
        opened = Clock::now();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        ASSERT_TRUE(device.open());
        ASSERT_FALSE(device.silent()) << "the disk driver did not open";
        AudioSource& music = Source("Music", true);
        music.volume = 0.25f;
        AudioSource& coin = Source("Coin");
        music.Play();
        wait(0.6);
        coin.Play();
        wait(0.6);
    }
    closed = Clock::now();
    std::ifstream file(out, std::ios::binary);
    // Rounds an odd byte count up: 5 bytes give room for 3 samples, and the half that is not read
    // stays zero.
    std::vector<int16_t> samples((std::filesystem::file_size(out) + 1) / sizeof(int16_t));
    file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    std::filesystem::remove(out);

    // The driver may lead with some silence before the first sound.
    size_t first = 0;
    while (first < samples.size() && std::abs(static_cast<int>(samples[first])) < 1000) ++first;
    ASSERT_LT(first, samples.size()) << "the output is silent";
    // Halving the index turns interleaved samples into frames, and dividing by the frame rate
    // gives seconds.
    const double onset = static_cast<double>(first / 2) / kAudioRate;
    const double seconds = static_cast<double>(samples.size() / 2) / kAudioRate;
    const double played = std::chrono::duration<double>(closed - opened).count();
    // The two waits add up to 1.2 s of sound, so a full second after the onset leaves 0.2 s to
    // spare.
    EXPECT_GT(seconds - onset, 1.0) << "the output stops before the sounds did";
    EXPECT_LT(seconds, played + 1.0) << "the output is longer than the time played";
    // The loudest sample between two moments after the onset.
    const auto peak = [&](double from, double to) {
        int loudest = 0;
        // The time is cut to a whole frame before doubling, so the scan starts and ends on a frame
        // border. The end is held within the file, and a window wholly beyond it yields 0, which
        // fails the lower bounds below.
        const auto end = std::min(samples.size(), static_cast<size_t>((onset + to) * kAudioRate) * 2);
        for (size_t i = static_cast<size_t>((onset + from) * kAudioRate) * 2; i < end; ++i)
            loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
        return loudest;
    };
    // The coin starts about 0.6 s in, so this window holds music only. The last check's window,
    // from 0.55 to 1.0 s, takes in the coin's start, and its peak must be half as loud again: 4000
    // alone calls for more than 6000.
    const int musicAlone = peak(0, 0.5);
    EXPECT_LT(musicAlone, 12000) << "the music is not under the effects";
    // Skipping the first 0.1 s keeps a mere blip at the onset from passing as music.
    EXPECT_GT(peak(0.1, 0.5), 1000) << "the music does not go on";
    EXPECT_GT(peak(0.55, 1.0), musicAlone * 3 / 2) << "the coin is not heard over the music";
}

}  // namespace
}  // namespace snowroll
