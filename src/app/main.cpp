// snowroll: the game's one binary.
//   snowroll play [--scene NAME]     the game in a window, from the start-up scene "Boot"
//   snowroll shot --scene NAME ...   one frame rendered to a PNG, no display needed
//   snowroll sim --scene NAME ...    the headless runner (docs/input-script.md)
//   snowroll sim --replay FILE       a recorded session run again headless (docs/replays.md)
//   snowroll level build NAME|--all  level recipes into their scenes (docs/levels.md)
//   snowroll check-levels ...        every level raced by the autopilot and by a standing player
//   snowroll soak --matches N ...    random matches under the sanitizer build, checked
//   snowroll killtest --rounds N ... the game killed at random moments, its store checked
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "app/CheckLevels.h"
#include "autopilot/Autopilot.h"
#include "host/ads/AdNetwork.h"
#include "host/ads/AdSettings.h"
#include "host/analytics/Analytics.h"
#include "host/platform/headless/HeadlessRunner.h"
#include "host/platform/replay/Replay.h"
#include "host/platform/headless/KillTest.h"
#include "host/platform/headless/Soak.h"
#include "host/platform/sdl/WindowApp.h"
#include "host/remote/RemoteConfigService.h"
#include "host/scene/AssetPath.h"
#include "host/store/StoreListing.h"
#include "levelkit/LevelFiles.h"

namespace {

// Reports a bad argument and gives back exit code 2, so that main can return the call itself.
int Fail(const std::string& message) {
    std::fprintf(stderr, "snowroll: %s\n", message.c_str());
    return 2;
}

// Builds or checks the named recipes and gives 0 on success, 1 on failure. There is no parameter
// for --all: main lets an empty list through only with that flag, so the empty list is what stands
// for every recipe.
int BuildLevels(const std::vector<std::string>& names, bool check) {
    using namespace snowroll::levelkit;
    // This calls the level kit's function, not the one it stands in: three arguments do not fit
    // the two parameters here, and the BuildMode argument makes the compiler look in the kit's
    // namespace too.
    const BuildOutcome outcome = BuildLevels(snowroll::AssetRoot(), names, check ? BuildMode::Check : BuildMode::Write);
    for (const std::string& error : outcome.errors) std::fprintf(stderr, "%s\n", error.c_str());
    for (const std::string& name : outcome.written) std::printf("built %s\n", name.c_str());
    // A failed check has nothing to say about writing, since it was never going to write.
    if (!outcome.ok() && !check) std::fprintf(stderr, "snowroll: no scene was written\n");
    return outcome.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Snowroll: push a growing snowball down the track and beat your rivals to the finish"};
    // Exactly one command must be named. The end of main relies on this when it takes play without
    // testing for it.
    app.require_subcommand(1);

    // How the stand-in ad network behaves, for every command.
    std::string adSettings = "available";
    // The store page the rating button opens.
    std::string appIdentifier;
    // Where the remote settings come from, and where analytics events go.
    std::string remoteSource, collector;
    const char* remoteHelp =
        "remote settings: http://host:port/path or a JSON file (default assets/remote/config.json)";
    const char* collectorHelp = "send analytics events to this collector, http://host:port/path";
    const char* adHelp = "ad network: available|missing|failing|slow[,key=value...] (docs/ads.md)";

    // The parser keeps references to the variables bound below and fills them during app.parse, so
    // they have to live until then. An option that is not given leaves its variable at the initial
    // value.
    snowroll::SimOptions sim;
    CLI::App* simCommand = app.add_subcommand("sim", "run a scene headless, driven by an input script");
    // Not marked as required, because --replay can take its place; the rule that one of the two is
    // given is tested after parsing.
    simCommand->add_option("--scene", sim.scene, "scene to load (required unless --replay)");
    simCommand->add_option("--seed", sim.seed, "random seed");
    simCommand->add_option("--seconds", sim.seconds, "seconds of game time to run");
    simCommand->add_option("--fps", sim.fps, "frames per second");
    simCommand->add_option("--input", sim.inputFile, "input script");
    simCommand->add_option("--prefs", sim.prefs, "preference store file, or :memory:");
    simCommand->add_option("--pref-int", sim.prefInts, "K=V integer key written before the run");
    simCommand->add_option("--pref-float", sim.prefFloats, "K=V float key written before the run");
    simCommand->add_option("--pref-string", sim.prefStrings, "K=V text key written before the run");
    simCommand->add_option("--sample", sim.sample, "seconds between samples of the watched values");
    simCommand->add_option("--watch", sim.watches, "value to sample: <path>.<Component>.<field>");
    simCommand->add_option("--trace", sim.trace, "trace file, or - for stdout");
    simCommand->add_option("--record", sim.record, "write a recording of the run for --replay");
    simCommand->add_option("--replay", sim.replay, "run a recorded session and print the hash of its end state");
    // The same variable is bound again under play and shot. Only one command is parsed in a run,
    // so the bindings cannot overwrite each other.
    simCommand->add_option("--ads", adSettings, adHelp);
    simCommand->add_option("--remote", remoteSource, remoteHelp);
    simCommand->add_option("--collector", collector, collectorHelp);
    simCommand->add_option("--app-id", appIdentifier, "the app's identifier in the store, for its rating page");
    // This flag writes straight into the autopilot's static member, so it takes effect without
    // passing through SimOptions.
    simCommand->add_flag("--autoplay", snowroll::Autopilot::Forced, "the autopilot presses start and races the player");

    snowroll::WindowOptions play;
    CLI::App* playCommand = app.add_subcommand("play", "play the game in a window");
    playCommand->add_option("--scene", play.scene, "scene to open");
    playCommand->add_option("--seed", play.seed, "random seed");
    playCommand->add_option("--prefs", play.prefs, "preference store file, or :memory:");
    playCommand->add_option("--record", play.record, "write a recording of the session for sim --replay");
    playCommand->add_option("--ads", adSettings, adHelp);
    playCommand->add_option("--remote", remoteSource, remoteHelp);
    playCommand->add_option("--collector", collector, collectorHelp);
    playCommand->add_flag("--notch", play.simulateNotch, "shrink the safe area as a phone's notch would");
    playCommand->add_option("--app-id", appIdentifier, "the app's identifier in the store, for its rating page");

    snowroll::ShotOptions shot;
    std::string shotSize;
    CLI::App* shotCommand = app.add_subcommand("shot", "render one frame of a scene to a PNG");
    shotCommand->add_option("--scene", shot.scene, "scene to open")->required();
    shotCommand->add_option("--input", shot.inputFile, "input script");
    shotCommand->add_option("--seed", shot.seed, "random seed");
    shotCommand->add_option("--at", shot.atSeconds, "seconds of game time")->required();
    shotCommand->add_option("--out", shot.out, "the PNG file to write")->required();
    // Kept as text here and split into width and height after parsing, where a bad size gets its
    // own message.
    shotCommand->add_option("--size", shotSize, "picture size WxH (default 540x960)");
    shotCommand->add_flag("--notch", shot.simulateNotch, "shrink the safe area as a phone's notch would");
    shotCommand->add_option("--prefs", shot.prefs, "preference store file (default :memory:, a fresh empty store)");
    shotCommand->add_option("--ads", adSettings, adHelp);

    snowroll::SoakOptions soak;
    CLI::App* soakCommand = app.add_subcommand("soak", "random matches, each a checked child run of the game");
    soakCommand->add_option("--matches", soak.matches, "how many matches");
    soakCommand->add_option("--seed", soak.seed, "seed of the matches' plans");
    soakCommand->add_option("--binary", soak.binary, "the game binary the matches run (default: this one)");
    soakCommand->add_option("--jobs", soak.jobs, "matches run at once");
    soakCommand->add_option("--min-seconds", soak.minSeconds, "shortest match, in game seconds");
    soakCommand->add_option("--max-seconds", soak.maxSeconds, "longest match, in game seconds");
    soakCommand->add_option("--dir", soak.workDir, "where the matches' files go");
    soakCommand->add_flag("--keep", soak.keep, "keep the files of clean matches too");

    snowroll::KillTestOptions killTest;
    CLI::App* killCommand = app.add_subcommand("killtest", "the game killed at random moments; its store checked");
    killCommand->add_option("--rounds", killTest.rounds, "how many kills");
    killCommand->add_option("--seed", killTest.seed, "seed of the kill moments and the runs");
    killCommand->add_option("--binary", killTest.binary, "the game binary to kill (default: this one)");
    killCommand->add_option("--max-delay", killTest.maxDelay, "latest kill, in wall seconds after the start");
    killCommand->add_option("--dir", killTest.workDir, "where the store and the traces go");

    std::vector<std::string> levelNames;
    bool allLevels = false, checkLevels = false;
    CLI::App* levelCommand = app.add_subcommand("level", "the level kit");
    // The level command does nothing by itself, so a bare "snowroll level" is refused while
    // parsing.
    levelCommand->require_subcommand(1);
    CLI::App* buildCommand = levelCommand->add_subcommand("build", "turn level recipes into their scenes");
    // A name without dashes makes this a positional list, so several recipes can follow, as in
    // "level build Level2 Level3".
    buildCommand->add_option("names", levelNames, "recipes to build, e.g. Level2");
    buildCommand->add_flag("--all", allLevels, "build every recipe in assets/levels");
    buildCommand->add_flag("--check", checkLevels, "write nothing; fail if a scene differs from its recipe");

    // Nothing here forbids --level and --recipe together; CheckLevels then races the recipe and
    // ignores the level number.
    snowroll::CheckLevelsOptions check;
    CLI::App* checkCommand =
        app.add_subcommand("check-levels", "race every level with the autopilot and with a standing player");
    checkCommand->add_option("--seeds", check.seeds, "seeds per level (default 3)");
    checkCommand->add_option("--level", check.level, "only this level");
    checkCommand->add_option("--recipe", check.recipe, "race this Level<n>.recipe in place of level n");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as an exception, with code 0. The call prints the help
        // or the error, and each nonzero code becomes 2, the code Fail gives for bad arguments.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    std::string adError;
    // Runs for every command. Those without an --ads option still have the initial "available"
    // here, so they get settings as well.
    const auto ads = snowroll::ads::ParseAdSettings(adSettings, &adError);
    if (!ads) return Fail(adError);
    // The shared settings are stored before a command is started, because they are not bound to
    // any of the option structs handed to the commands below.
    snowroll::ads::AdNetwork::SetDefaultSettings(*ads);
    // An empty text means the option was not given, and the default source is then left as it is.
    if (!remoteSource.empty()) snowroll::remote::SetDefaultSource(remoteSource);
    if (!appIdentifier.empty()) snowroll::StoreListing::SetAppIdentifier(appIdentifier);
    // Hands over the texts as they were given, not the parsed settings; the remote source may be
    // empty.
    snowroll::replay::SetLaunchSettings(adSettings, remoteSource);
    if (!collector.empty()) {
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. An address with the scheme further in is refused.
        if (collector.rfind("http://", 0) != 0 && collector.rfind("https://", 0) != 0)
            return Fail("--collector expects an http:// or https:// address, got \"" + collector + "\"");
        snowroll::Analytics::ForwardTo(collector);
    }

    if (*simCommand) {
        // The two sides are equal when both options are missing or both are given, so just one of
        // them gets past this line.
        if (sim.scene.empty() == sim.replay.empty()) return Fail("sim takes --scene or --replay");
        return snowroll::RunSim(sim);
    }
    // From here on, a command tests true only if it was named, and what its function returns
    // becomes the exit code of the process.
    if (*checkCommand) return snowroll::CheckLevels(check);
    if (*soakCommand) return snowroll::RunSoak(soak);
    if (*killCommand) return snowroll::RunKillTest(killTest);

    // The nested command is tested rather than its parent: level cannot be parsed without it.
    if (*buildCommand) {
        // Refuses both and neither: --all with Level2 compares true with true, and a bare "level
        // build" compares false with false. Without this, a forgotten name would pass an empty
        // list and look just like --all.
        if (allLevels == !levelNames.empty()) return Fail("level build takes recipe names or --all");
        return BuildLevels(levelNames, checkLevels);
    }

    if (*shotCommand) {
        // Without --size, the width and height keep the values ShotOptions starts with. A text
        // that cannot be parsed ends the command before anything is rendered.
        if (!shotSize.empty() && !snowroll::ParseSize(shotSize, shot.width, shot.height))
            return Fail("--size expects WxH between 16 and 8192, got \"" + shotSize + "\"");
        return snowroll::RenderShot(shot);
    }
    // Only play is left: every other command has returned above, and parsing fails when no command
    // is named.
    return snowroll::RunWindowed(play);
}
