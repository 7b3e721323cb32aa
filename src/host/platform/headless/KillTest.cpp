/*
 * Kills the running game again and again and checks that its preference store never loses a change
 * reported as saved. Every round starts the game as a child on the same store file, kills it after
 * a random delay, and reads the trace it left. The saved changes go into a model that lives across
 * rounds, and the reopened store is compared with that model. CheckTrace also looks over the
 * complete trace lines of each round. A round with problems is counted as a fault and printed, and
 * the test goes on.
 */
#include "host/platform/headless/KillTest.h"

#include <signal.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "host/platform/headless/ChildProcess.h"
#include "host/platform/headless/MatchChecks.h"
#include "host/platform/headless/SoakSupport.h"
#include "host/prefs/PlayerPrefs.h"

namespace snowroll {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One cycle has to leave room for the last event, at 6 seconds, before the next cycle starts. 100
// cycles make 800 seconds, which is also the length given to the game.
constexpr double kCycleSeconds = 8;
constexpr int kCycles = 100;

// Start, win, and move on to the next level, over and over.
std::string WinningScript() {
    // The second cycle starts at 8, so its lines are at 8.5, 9.0 and 14.0. Times have to rise
    // through the whole script, or the parser refuses it.
    std::string script;
    for (int c = 0; c < kCycles; ++c) {
        const double t = c * kCycleSeconds;
        script += fmt::format("{:.1f} press StartButton\n", t + 0.5);
        script += fmt::format("{:.1f} call GameController GameController.GameCompleted\n", t + 1);
        script += fmt::format("{:.1f} press NextLevelButton\n", t + 6);
    }
    return script;
}

// A change whose write was announced but whose result was not yet traced.
struct Pending {
    std::string key;
    SavedValue value;
};

struct Round {
    std::vector<std::string> completeLines;
    std::vector<std::pair<std::string, SavedValue>> saved;  // in order
    std::optional<Pending> pending;                         // told "writing", never "saved"
    int failedWrites = 0;
};

// The trace up to the kill; a line cut short by it is left out.
Round ReadRound(const fs::path& trace) {
    Round round;
    for (const std::string& text : ReadLines(trace)) {
        const json line = json::parse(text, nullptr, false);
        // Parsing is told not to throw, so a half-written line comes back as discarded.
        if (line.is_discarded()) continue;
        round.completeLines.push_back(text);
        if (line.value("kind", "") != "save") continue;
        const std::string key = line.value("key", "");
        // The value is kept as JSON text, together with its type, for comparing with the store
        // later.
        SavedValue value{line.value("type", ""), line.contains("value") ? line["value"].dump() : std::string()};
        const std::string state = line.value("state", "");
        if (state == "writing") {
            // One slot is enough as long as each "writing" line is followed by its result before
            // the next one. Whatever is still here at the end of the trace was under way at the
            // kill.
            round.pending = Pending{key, value};
        } else if (state == "saved") {
            round.saved.emplace_back(key, value);
            round.pending.reset();
        } else {
            ++round.failedWrites;
            round.pending.reset();
        }
    }
    return round;
}

// Waits until the trace shows the `nth` change being written after `delay`, or
// the child ends; a kill right then lands between the start of a write and its report.
void WaitForAWrite(ChildProcess& child, const fs::path& trace, double delay, int nth) {
    std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    std::ifstream in(trace);
    std::string seen;
    // Starts at the present end of the trace, so writes made during the delay do not count towards
    // nth.
    in.seekg(0, std::ios::end);
    while (!child.Ended()) {
        char buffer[4096];
        // Reading up to the end of the file sets the stream's end and fail flags; without clearing
        // them, lines the game adds later would never be read.
        in.clear();
        in.read(buffer, sizeof buffer);
        seen.append(buffer, static_cast<size_t>(in.gcount()));
        for (size_t at; (at = seen.find(R"("state":"writing")")) != std::string::npos;) {
            if (--nth == 0) return;
            // Dropping the text through the first character of the match keeps the same line from
            // being counted twice.
            seen.erase(0, at + 1);
        }
        // Keeps a tail so that a match split between two reads is still found, while the buffer
        // stays small.
        if (seen.size() > 256) seen.erase(0, seen.size() - 256);
        if (in.gcount() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace

int RunKillTest(const KillTestOptions& options) {
    if (options.rounds < 1) return SoakArgumentError("--rounds must be at least 1");
    // Written as a negation so that NaN is refused too. 0.2 is also the lower end of the delay
    // drawn for each round.
    if (!(options.maxDelay >= 0.2)) return SoakArgumentError("--max-delay must be at least 0.2 seconds");
    const std::string binary = options.binary.empty() ? ThisExecutable() : options.binary;
    if (access(binary.c_str(), X_OK) != 0) return SoakArgumentError("cannot run the game binary \"" + binary + "\"");
    const fs::path work = options.workDir.empty() ? FreshWorkDir("killtest") : fs::path(options.workDir);
    fs::create_directories(work);
    const fs::path store = work / "prefs.sqlite3";
    const fs::path input = work / "input.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before a child reads it.
    std::ofstream(input) << WinningScript();
    PrepareChildEnvironment();
    const int lastLevel = LastListedLevel();

    // The draws depend only on the seed and the options, so the same seed repeats the game seeds,
    // delays and aims, though the exact moment of a kill still varies.
    SoakRandom random(options.seed, 0);
    // Never reset between rounds, because the store file is carried over as well: a value saved in
    // round 3 must still be there in round 9 unless a later save replaced it.
    std::map<std::string, SavedValue> model;  // what the store must hold, from every saved change
    std::map<std::string, int> missingLevels;
    int faults = 0, midWrite = 0, endedEarly = 0, saves = 0, levelsWon = 0, rewards = 0;
    const auto began = std::chrono::steady_clock::now();
    for (int r = 0; r < options.rounds; ++r) {
        const fs::path trace = work / fmt::format("round-{:04d}.jsonl", r);
        std::vector<std::string> args = {"sim",
                                         "--scene",
                                         "GamePlay",
                                         "--seed",
                                         std::to_string(1 + random.Below(1u << 30)),
                                         "--prefs",
                                         store.string(),
                                         "--seconds",
                                         std::to_string(kCycles * kCycleSeconds),
                                         "--trace",
                                         trace.string()};
        // Odd rounds race the saved level with the autopilot; even ones win level after level by script.
        const bool autopilot = r % 2 == 1;
        if (autopilot)
            args.push_back("--autoplay");
        else
            args.insert(args.end(), {"--input", input.string()});
        ChildProcess child;
        // stderr.txt is truncated at each start and so holds the latest round's output only.
        if (!child.Start(binary, args, work / "stderr.txt")) return SoakArgumentError("cannot start " + binary);
        const double delay = random.Uniform(0.2, options.maxDelay);
        // Every other round aims its kill at a change being written, which a kill at a blind moment seldom meets.
        const bool aimed = random.Below(2) == 0;
        if (aimed)
            WaitForAWrite(child, trace, delay, 1 + static_cast<int>(random.Below(6)));
        else
            std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        // Does nothing if the child has already been reaped, as can happen when it ends during
        // WaitForAWrite.
        child.Kill(SIGKILL);
        const ChildOutcome outcome = child.Wait(60);
        std::vector<std::string> problems;
        // A child ended by the kill has a signal and no exit code, so exited means that it
        // finished by itself. With code 0 that is counted but is no fault.
        if (outcome.exited) {
            ++endedEarly;
            if (outcome.exitCode != 0) problems.push_back("the game ended before the kill: " + outcome.Describe());
        }

        Round round = ReadRound(trace);
        saves += static_cast<int>(round.saved.size());
        if (round.failedWrites) problems.push_back(fmt::format("{} writes failed", round.failedWrites));
        // Taken in trace order, so the last save of a key is the one that stays in the model.
        for (const auto& [key, value] : round.saved) {
            if (key == "LevelNumber") ++levelsWon;
            model[key] = value;
        }
        MatchFindings found = CheckTrace(round.completeLines, lastLevel);
        rewards += found.rewardsPaid;
        for (const MatchFault& f : found.faults) problems.push_back(f.kind + ": " + f.text);
        for (const auto& [text, n] : found.unexpectedErrors) problems.push_back("error logged: " + text);
        // Levels that are listed but not built are only tallied for the summary and do not make a
        // round fail.
        for (const auto& [text, n] : found.missingLevelErrors) missingLevels[text] += n;

        {
            // This block closes the store again before the next round's child opens the same file.
            StoreErrors errors;
            PreferenceStore reopened(store);
            if (!reopened.IsPersistent() || !errors.lines.empty())
                problems.push_back("the store did not reopen cleanly: " + errors.Joined());
            if (round.pending) {
                // Must come before the comparison below. If the model has level 4 and a write of 5
                // was under way, a store holding 5 moves the model to 5; otherwise 4 is still
                // expected. Without this step a landed 5 would be reported as a mismatch.
                ++midWrite;
                // The change being written may or may not have landed; either is sound, and what landed stays.
                if (StoreHolds(reopened, round.pending->key, round.pending->value))
                    model[round.pending->key] = round.pending->value;
            }
            for (const auto& [key, value] : model)
                if (!StoreHolds(reopened, key, value))
                    problems.push_back(fmt::format("\"{}\" holds {}, older than its last saved {}", key,
                                                   StoredText(reopened, key), value.json));
        }
        if (!problems.empty()) {
            ++faults;
            std::printf("round %d (%s, killed %s %.2f s, trace %s):\n", r, autopilot ? "autopilot" : "scripted wins",
                        aimed ? "at the first write after" : "after", delay, trace.string().c_str());
            for (const std::string& p : problems) std::printf("  %s\n", p.c_str());
        } else {
            // The trace of a round that held is deleted, while a faulty one stays for study. The
            // error code keeps a failed delete from throwing and ending the test.
            std::error_code ec;
            fs::remove(trace, ec);
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf(
        "killtest: %d rounds in %.1f s, %d held, %d killed while a change was being written, %d ended "
        "before the kill; %d changes saved, %d levels moved on, %d rewards paid\n",
        options.rounds, wall, options.rounds - faults, midWrite, endedEarly, saves, levelsWon, rewards);
    if (!missingLevels.empty()) std::printf("  levels the level list names that are not built yet:\n");
    for (const auto& [text, n] : missingLevels) std::printf("    x%d %s\n", n, text.c_str());
    std::error_code ec;
    // Only a directory made by the test itself is removed, and only when there is no faulty trace
    // in it to keep.
    if (faults == 0 && options.workDir.empty()) fs::remove_all(work, ec);
    return faults == 0 ? 0 : 1;
}

}  // namespace snowroll
