/*
 * Runs one simulated session from checked arguments to an exit code. Arguments, script and watches
 * are parsed first, then the trace, the preference store and an optional recorder are opened, and
 * listeners are attached that stamp what they hear with the simulated time. Each frame applies the
 * script events that are due, ticks the world and samples the watches when a sample is due. The
 * listeners hold references to locals of RunSim, so they have to be removed before it returns.
 */
#include "host/platform/headless/HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include <fmt/format.h>

#include "host/analytics/Analytics.h"
#include "host/audio/AudioSource.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/core/World.h"
#include "host/haptics/Haptics.h"
#include "host/input/Input.h"
#include "host/platform/headless/InputScript.h"
#include "host/platform/headless/ScriptedTaps.h"
#include "host/platform/headless/SimArguments.h"
#include "host/platform/headless/Trace.h"
#include "host/platform/headless/Watch.h"
#include "host/platform/replay/Replay.h"
#include "host/platform/replay/ReplayRunner.h"
#include "host/platform/replay/StateHash.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/remote/RemoteConfigService.h"
#include "host/scene/SceneManager.h"

namespace snowroll {
namespace {

// Returns 2, the exit code for bad arguments, so that a caller can report and leave in a single
// return statement.
int ArgumentError(const std::string& message) {
    std::fprintf(stderr, "snowroll sim: %s\n", message.c_str());
    return 2;
}

// Opens the store and writes the keys; false when a store file was asked for
// and cannot hold them (its log line says why).
bool OpenPreferences(const SimOptions& options, const PrefKeys& keys) {
    const bool inMemory = options.prefs.empty() || options.prefs == ":memory:";
    if (inMemory)
        PlayerPrefs::OpenInMemory();
    else if (!PlayerPrefs::Open(options.prefs))
        return false;
    // The keys go in after the store is open, on top of whatever an existing store file already
    // holds.
    for (const auto& [key, value] : keys.ints) PlayerPrefs::SetInt(key, value);
    for (const auto& [key, value] : keys.floats) PlayerPrefs::SetFloat(key, value);
    for (const auto& [key, value] : keys.strings) PlayerPrefs::SetString(key, value);
    return true;
}

}  // namespace

int RunSim(const SimOptions& options) {
    // A replay takes over the whole run; nothing below is checked or opened for it.
    if (!options.replay.empty()) return replay::RunReplay(options.replay);
    // 1. Arguments and the input script, before anything runs.
    if (auto timing = CheckTiming(options)) return ArgumentError(*timing);
    std::string error;
    const auto keys = ReadPrefKeys(options, error);
    if (!keys) return ArgumentError(error);
    if (!SceneManager::SceneExists(options.scene))
        return ArgumentError(fmt::format("--scene: no scene named \"{}\" in {}", options.scene,
                                         SceneManager::SceneFilePath(options.scene)));
    InputScript script;
    if (!options.inputFile.empty()) {
        auto loaded = InputScript::Load(options.inputFile, error);
        if (!loaded) return ArgumentError(error);
        script = std::move(*loaded);
    }
    // Watches keep the order they were given in, and every sample writes its values in that order.
    std::vector<Watch> watches;
    for (const auto& expression : options.watches) {
        auto watch = Watch::Parse(expression, error);
        if (!watch) return ArgumentError(error);
        watches.push_back(std::move(*watch));
    }
    Trace trace;
    // Opened after the scene, the script and the watches have been checked, so a mistake in those
    // returns before the trace path is touched.
    if (!trace.Open(options.trace)) return ArgumentError(fmt::format("--trace: cannot write \"{}\"", options.trace));

    // 2. The world, its store and the trace's listeners.
    Random::InitState(options.seed);
    // The simulated time in seconds, captured by reference in every listener below. It stays 0
    // until the first frame, so whatever the preset keys and the scene load report is stamped 0.
    double now = 0;
    // Added before the store opens, so that it is already in place when the preset keys are
    // written.
    const int saveListener = PlayerPrefs::AddWriteListener([&](const StoreWrite& write) { trace.Save(now, write); });
    if (!OpenPreferences(options, *keys)) {
        PlayerPrefs::RemoveWriteListener(saveListener);
        PlayerPrefs::Close();
        return ArgumentError(fmt::format("--prefs {}: the preference store cannot be used there", options.prefs));
    }
    replay::Recorder recorder;
    if (!options.record.empty()) {
        remote::SetSettleAtOnce(true);
        if (!recorder.Open(options.record, replay::StartingSession(options.scene, options.seed, false))) {
            remote::SetSettleAtOnce(false);
            PlayerPrefs::Close();
            return ArgumentError(fmt::format("--record: cannot write \"{}\"", options.record));
        }
    }
    Log::SetConsoleEnabled(options.trace != "-" && !options.trace.empty());
    const int logListener =
        Log::AddListener([&](const LogLine& line) { trace.LogLine(now, line.level == LogLevel::Error, line.text); });
    const int eventListener = Analytics::AddListener([&](std::string_view name) { trace.Event(now, name); });
    const int adListener =
        Analytics::AddAdListener([&](const AdEventRecord& ad) { trace.Ad(now, ad.action, ad.adType); });
    const int hapticListener =
        Haptics::AddListener([&](HapticPattern pattern) { trace.Haptic(now, Haptics::Name(pattern)); });
    const int soundListener = AudioSource::AddPlayListener(
        [&](const AudioSource& source) { trace.Sound(now, source.gameObject().name(), source.clip); });
    int exitCode = 0;
    {
        // The world lives in its own block so that it is destroyed while the trace and the
        // listeners outside are still in place; whatever its teardown reports is stamped with the
        // last frame's time.
        World world;
        Input::SetScreenSize(Vector2(1080, 1920));
        if (recorder.IsOpen()) recorder.SetScreen(Vector2(1080, 1920));
        // Added before LoadScene so that the first scene is traced too.
        const int sceneListener = SceneManager::AddLoadListener(
            [&](std::string_view name, bool additive) { trace.Scene(now, name, additive ? "additive" : "single"); });
        SceneManager::LoadScene(options.scene);

        // 3. Frames of exactly 1/fps until the time is up.
        const double frame = 1.0 / options.fps;
        // Rounded to the nearest whole frame: 10 seconds at 60 fps gives 600 frames, and 0.99
        // seconds gives 59.
        const auto frames = static_cast<long>(std::llround(options.seconds * options.fps));
        size_t nextEvent = 0;
        double nextSample = 0;
        for (long k = 0; k < frames && exitCode == 0; ++k) {
            // The time at the end of this frame, multiplied out rather than summed so that
            // rounding errors do not pile up over a long run.
            now = static_cast<double>(k + 1) * frame;
            // Events due by the end of the frame are applied before its tick. At 60 fps an event
            // at 0.5 goes in before the 30th tick, and the 1e-9 keeps it there if 30 * (1/60)
            // comes out a hair below 0.5. Several events may fall into one frame and keep their
            // script order.
            while (nextEvent < script.events.size() && script.events[nextEvent].time <= now + 1e-9) {
                const ScriptEvent& event = script.events[nextEvent++];
                if (recorder.IsOpen()) recorder.Add({replay::Input::Kind::Script, {0, 0}, event.source});
                if (auto failure = ApplyScriptEvent(event)) {
                    std::fprintf(stderr, "snowroll sim: %s\n", failure->c_str());
                    exitCode = 2;
                    break;
                }
            }
            // The break above leaves only the event loop; this one ends the run without ticking a
            // frame whose input failed.
            if (exitCode) break;
            world.Tick(static_cast<float>(frame));
            // Closes the frame with the same float step that the world was given, after the events
            // that came before the tick.
            if (recorder.IsOpen()) recorder.EndFrame(static_cast<float>(frame));
            // The first sample falls on the first frame, since nextSample starts at 0. The loop
            // after the watches then moves it past now: with a sample of 0.01 at 60 fps it goes 0,
            // 0.01, 0.02, so a frame is sampled at most once. That loop needs a sample above zero
            // to end.
            if (now + 1e-9 >= nextSample) {
                for (const Watch& watch : watches) {
                    std::string readError;
                    const Watch::Value value = watch.Read(readError);
                    if (!readError.empty()) {
                        std::fprintf(stderr, "snowroll sim: %s\n", readError.c_str());
                        // A watch that cannot be read ends the run through the frame loop's
                        // condition, while one that reads as neither number, bool nor string is
                        // traced as missing.
                        exitCode = 2;
                        break;
                    }
                    if (auto* d = std::get_if<double>(&value))
                        trace.Sample(now, watch.expression, *d);
                    else if (auto* b = std::get_if<bool>(&value))
                        trace.SampleBool(now, watch.expression, *b);
                    else if (auto* s = std::get_if<std::string>(&value))
                        trace.Sample(now, watch.expression, *s);
                    else
                        trace.SampleMissing(now, watch.expression);
                }
                while (nextSample <= now + 1e-9) nextSample += options.sample;
            }
        }
        SceneManager::RemoveLoadListener(sceneListener);
        // The hash needs the world alive, so this comes before the block ends. A run that failed
        // gets no final hash.
        if (recorder.IsOpen() && exitCode == 0) recorder.Finish(replay::StateHash(world));
    }
    remote::SetSettleAtOnce(false);
    AudioSource::RemovePlayListener(soundListener);
    Haptics::RemoveListener(hapticListener);
    Analytics::RemoveListener(eventListener);
    Analytics::RemoveAdListener(adListener);
    Log::RemoveListener(logListener);
    Log::SetConsoleEnabled(true);
    PlayerPrefs::RemoveWriteListener(saveListener);
    PlayerPrefs::Close();
    return exitCode;
}

}  // namespace snowroll
