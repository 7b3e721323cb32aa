/*
 * Runs a loaded recording through a fresh World and compares where it ends with the recorded hash.
 * The seed, ad settings, remote source and preference keys go into process-wide state first, then
 * the first screen size, then the scene, so the scene opens from the recorded starting point. Each
 * frame then applies its screen change and inputs before one Tick. The hash is taken while the
 * world and the in-memory store still exist, and both are gone before the result is reported.
 */
#include "host/platform/replay/ReplayRunner.h"

#include <cstdio>

#include "host/ads/AdNetwork.h"
#include "host/ads/AdSettings.h"
#include "host/core/Random.h"
#include "host/core/World.h"
#include "host/platform/headless/InputScript.h"
#include "host/platform/headless/ScriptedTaps.h"
#include "host/platform/replay/InputFeed.h"
#include "host/platform/replay/Replay.h"
#include "host/platform/replay/StateHash.h"
#include "host/platform/sdl/SceneOpening.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/remote/RemoteConfigService.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Screen.h"

namespace snowroll::replay {
namespace {

// Prints the reason and returns 2, so a caller can refuse in one return statement; 1 is kept for a
// replay that ended in a different state.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "snowroll sim: %s\n", message.c_str());
    return 2;
}

void ApplyScreen(const Session& session, Vector2 pixels, InputFeed& feed) {
    feed.SetScreen(pixels);
    Screen::SetSize(pixels);
    if (session.notch) Screen::SetSafeArea(sdl::NotchedSafeArea(pixels));
}

}  // namespace

int RunReplay(const std::string& file) {
    std::string error;
    const auto session = LoadSession(file, error);
    if (!session) return Refuse(error);
    if (!SceneManager::SceneExists(session->scene))
        return Refuse("--replay " + file + ": no scene named \"" + session->scene + "\"");

    if (!session->ads.empty()) {
        const auto ads = ads::ParseAdSettings(session->ads, &error);
        if (!ads) return Refuse("--replay " + file + ": the recorded ad settings do not read: " + error);
        ads::AdNetwork::SetDefaultSettings(*ads);
    }
    if (!session->remote.empty()) remote::SetDefaultSource(session->remote);
    Random::InitState(session->seed);
    PlayerPrefs::OpenInMemory();
    for (const PrefEntry& entry : session->prefs) {
        if (const int* i = std::get_if<int>(&entry.value))
            PlayerPrefs::SetInt(entry.key, *i);
        else if (const float* f = std::get_if<float>(&entry.value))
            PlayerPrefs::SetFloat(entry.key, *f);
        else
            PlayerPrefs::SetString(entry.key, std::get<std::string>(entry.value));
    }
    remote::SetSettleAtOnce(true);
    int exitCode = 0;
    std::string hash;
    {
        World world;
        InputFeed feed(world);
        // The screen was set before the scene opened, and came with the first frame.
        if (!session->frames.empty() && session->frames.front().screen)
            ApplyScreen(*session, *session->frames.front().screen, feed);
        SceneManager::LoadScene(session->scene);
        // A refused input breaks out of the inner loop only; exitCode then skips this frame's Tick
        // and ends the outer loop.
        for (size_t n = 0; n < session->frames.size() && exitCode == 0; ++n) {
            const Frame& frame = session->frames[n];
            if (frame.screen) ApplyScreen(*session, *frame.screen, feed);
            for (const Input& input : frame.inputs) {
                if (input.kind != Input::Kind::Script) {
                    feed.Apply(input);
                    continue;
                }
                // Script lines start with a time that the recording left out, so a 0 is put back:
                // "press Play" is parsed as "0 press Play". The result must be exactly one event.
                auto script = InputScript::Parse("0 " + input.text, error);
                if (!script || script->events.size() != 1) {
                    exitCode = Refuse("--replay " + file + ": frame " + std::to_string(n + 1) + ": " + error);
                    break;
                }
                if (auto failure = ApplyScriptEvent(script->events.front())) {
                    exitCode = Refuse(*failure);
                    break;
                }
            }
            if (exitCode == 0) world.Tick(frame.seconds);
        }
        // StateHash reads the current store as well as the world, so it runs before
        // PlayerPrefs::Close and inside the world's scope.
        hash = StateHash(world);
    }
    remote::SetSettleAtOnce(false);
    PlayerPrefs::Close();
    if (exitCode != 0) return exitCode;
    std::printf("replay: %s\n", hash.c_str());
    // With no recorded hash there is nothing to compare, and a run that got this far counts as a
    // success.
    if (!session->endHash.empty() && session->endHash != hash) {
        std::fprintf(stderr, "snowroll sim: the replay ended in %s, the recorded session in %s\n", hash.c_str(),
                     session->endHash.c_str());
        return 1;
    }
    return 0;
}

}  // namespace snowroll::replay
