/*
 * Records simulator sessions to files and replays them, judging each replay by its exit code: 0
 * when it ends as recorded, 1 when it doesn't. One test replays a win and a loss unchanged. The
 * other edits copies of a recording, one input or one stored value at a time, to prove that a
 * replay depends on both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/platform/replay/Replay.h"
#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

struct Played {
    std::string recording;
    std::string endHash;
};

// Records a headless session of GamePlay from a store that has one key set.
Played Record(const std::string& name, const std::string& script, double seconds) {
    SimOptions options;
    options.scene = "GamePlay";
    options.seconds = seconds;
    options.seed = 11;
    options.prefInts = {"LevelNumber=2"};
    options.record = test::ScratchFile(name + ".replay").string();
    const auto run = test::RunSimToTrace(options, script);
    EXPECT_EQ(run.exitCode, 0);
    std::string error;
    const auto session = replay::LoadSession(options.record, error);
    EXPECT_TRUE(session) << error;
    // An unreadable session gives an empty hash. The callers that compare hashes assert first that
    // neither is empty, or a failed load would count as a different end state.
    return {options.record, session ? session->endHash : ""};
}

// Sets nothing but the recording's path: the scene, seed, length and starting store used by Record
// are not passed again.
int Replay(const std::string& recording) {
    SimOptions options;
    options.replay = recording;
    return RunSim(options);
}

// A won and a lost match, recorded and run again: each ends in the state it
// ended in when recorded, and the two end states differ.
TEST(Replay, AWinAndALossEndWhereTheyEndedWhenRecorded) {
    const Played won = Record("won",
                              "0.5 press StartButton\n"
                              "1.0 down 540 600\n"
                              "1.1 move 540 900\n"
                              "4.0 up\n"
                              "4.2 call GameController GameController.GameCompleted\n"
                              "7.0 press NextLevelButton\n",
                              8);
    const Played lost = Record("lost",
                               "0.5 press StartButton\n"
                               "1.0 down 540 600\n"
                               "1.5 up\n"
                               "2.0 call GameController GameController.GameFailed 0\n"
                               "3.5 press RestartButton\n",
                               5);
    ASSERT_FALSE(won.endHash.empty());
    ASSERT_FALSE(lost.endHash.empty());
    EXPECT_NE(won.endHash, lost.endHash);
    EXPECT_EQ(Replay(won.recording), 0);
    EXPECT_EQ(Replay(lost.recording), 0);
    EXPECT_EQ(Replay(won.recording), 0) << "a second replay in the same process ends the same";
}

// The replay really runs the recorded inputs and store: a recording with the
// drag steered elsewhere, or a different starting key, ends elsewhere.
TEST(Replay, AChangedInputOrStartingStoreEndsElsewhere) {
    const Played won = Record("base",
                              "0.5 press StartButton\n"
                              "1.0 down 540 600\n"
                              "1.1 move 540 900\n"
                              "3.0 up\n",
                              4);
    std::ifstream in(won.recording);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GT(lines.size(), 100u);

    // Each edit works on its own copy of the lines, so a variant differs from the recording in one
    // place. The output stream closes when the lambda returns, before the file is replayed.
    auto edited = [&](const std::string& name, auto&& change) {
        std::vector<std::string> copy = lines;
        change(copy);
        const std::string file = test::ScratchFile(name + ".replay").string();
        std::ofstream out(file);
        for (const std::string& line : copy) out << line << '\n';
        return file;
    };
    // Changes the first matching move and returns, so FAIL is reached only when no line matches.
    // The drag now goes to x 900 instead of 540, at the same height.
    const std::string steered = edited("steered", [](std::vector<std::string>& l) {
        for (std::string& line : l)
            if (const size_t at = line.find("move 540 900"); at != std::string::npos) {
                line.replace(at, 12, "move 900 900");
                return;
            }
        FAIL() << "the recording has no move";
    });
    const std::string otherStore = edited("store", [](std::vector<std::string>& l) {
        // The first line carries the starting store, where Record put LevelNumber=2; the seven
        // characters "int":2 become "int":3.
        const size_t at = l[0].find("\"int\":2");
        ASSERT_NE(at, std::string::npos) << l[0];
        l[0].replace(at, 7, "\"int\":3");
    });
    // The unedited recording must still give 0, which ties the two results of 1 below to the
    // edits.
    EXPECT_EQ(Replay(won.recording), 0);
    EXPECT_EQ(Replay(steered), 1);
    EXPECT_EQ(Replay(otherStore), 1);
}

}  // namespace
}  // namespace snowroll
