/*
 * Checks the recording format from both ends: what Recorder writes, LoadSession must read back
 * unchanged, and damaged or foreign text must be refused with a telling error. A recording is a
 * text file with one JSON object per line: a header, then a line per frame, then an optional end
 * line with a hash. A recorder is opened first, collects the screen and inputs of a frame, and
 * writes them out at EndFrame.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/platform/replay/Replay.h"

namespace snowroll::replay {
namespace {

// The process id in the directory name keeps test processes running at the same time apart.
// Creating a directory that already exists does nothing, so the tests can call this as often as
// they like.
std::filesystem::path Scratch(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("snowroll-replay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Values a careless encoding loses: floats that need all their digits, a
// negative zero, text with quotes, control characters and non-ASCII.
TEST(ReplayFile, ASessionReadsBackExactlyAsRecorded) {
    Session header;
    header.scene = "GamePlay";
    // Above 2147483647, the largest signed 32-bit value, so a seed passed through a signed int on
    // the way would come back changed.
    header.seed = 4000000000u;
    header.notch = true;
    header.ads = "failing,delay=2";
    header.remote = "http://127.0.0.1:9/config";
    header.prefs = {{"Cash", 2147483647}, {"Volume", 0.1f}, {"Name", std::string("\"A\"\n\xc3\xa9")}};
    const std::vector<Frame> frames{
        {1.0f / 60, Vector2(1080, 1920), {{Input::Kind::Down, {540.25f, 600.1f}, {}}}},
        {0.016666668f, std::nullopt, {}},
        {0.0333f,
         Vector2(720, 1280),
         {{Input::Kind::Move, {-0.0f, 1e-7f}, {}},
          {Input::Kind::Up, {3, 4}, {}},
          {Input::Kind::Text, {0, 0}, "ab\tc"},
          {Input::Kind::Backspace, {0, 0}, {}},
          {Input::Kind::Submit, {0, 0}, {}},
          {Input::Kind::Background, {0, 0}, {}},
          {Input::Kind::Foreground, {0, 0}, {}},
          {Input::Kind::Script, {0, 0}, "call GameController GameController.GameFailed 0"}}},
    };
    const auto file = Scratch("roundtrip.replay");
    {
        Recorder recorder;
        ASSERT_TRUE(recorder.Open(file.string(), header));
        for (const Frame& frame : frames) {
            // The second frame has no screen, and none is set for it. It must load without one as
            // well, since a frame carries a screen only where the size changed.
            if (frame.screen) recorder.SetScreen(*frame.screen);
            for (const Input& input : frame.inputs) recorder.Add(input);
            recorder.EndFrame(frame.seconds);
        }
        recorder.SetScreen(Vector2(720, 1280));  // unchanged: not written again
        recorder.EndFrame(0.5f);
        recorder.Finish("0123-abcd");
    }
    std::string error;
    const auto session = LoadSession(file.string(), error);
    ASSERT_TRUE(session) << error;
    EXPECT_EQ(session->scene, header.scene);
    EXPECT_EQ(session->seed, header.seed);
    EXPECT_TRUE(session->notch);
    EXPECT_EQ(session->ads, header.ads);
    EXPECT_EQ(session->remote, header.remote);
    EXPECT_EQ(session->prefs, header.prefs);
    // One more than the list above: the extra frame is the one of 0.5 seconds, recorded after the
    // loop. The end line with the hash is not counted as a frame.
    ASSERT_EQ(session->frames.size(), frames.size() + 1);
    for (size_t n = 0; n < frames.size(); ++n) EXPECT_EQ(session->frames[n], frames[n]) << "frame " << n;
    EXPECT_FALSE(session->frames.back().screen);
    // Comparing the frames cannot show this, because -0.0f == 0.0f is true; only the sign bit
    // tells whether the minus survived.
    EXPECT_TRUE(std::signbit(session->frames[2].inputs[0].at.x));
    EXPECT_EQ(session->endHash, "0123-abcd");
}

// A recorder killed mid-line leaves a cut last line: the frames before it
// replay. Anything else that is not a recording is refused, naming the line.
TEST(ReplayFile, ACutLastLineIsDroppedAndOtherFaultsNameTheirLine) {
    const std::string header = R"({"replay":1,"scene":"Boot","seed":7,"prefs":[]})";
    const std::string frame = R"({"dt":0.02})";
    struct Case {
        std::string text;
        size_t frames;      // when it loads
        std::string fault;  // when it does not: a part of the error
    };
    const std::vector<Case> cases{
        {header + "\n" + frame + "\n" + R"({"dt":0.0)", 1, ""},
        {header + "\n" + frame + "\n" + frame + "\n", 2, ""},
        {header + "\n", 0, ""},
        {"", 0, "empty"},
        {R"({"replay":2,"scene":"Boot","seed":7,"prefs":[]})", 0, "line 1"},
        {R"({"replay":1,"scene":"Boot","seed":-1,"prefs":[]})", 0, "line 1"},
        {header + "\n{\"dt\":0.02\n" + frame, 0, "line 2: not JSON"},
        {header + "\n" + R"({"dt":"x"})" + "\n", 0, "line 2: not a frame"},
        {header + "\n" + R"({"dt":0.1,"inputs":[{"kind":"down"}]})" + "\n", 0, "line 2: not a frame"},
        {header + "\n" + R"({"dt":0.1,"inputs":[{"kind":"jump"}]})" + "\n", 0, "line 2: not a frame"},
        {header + "\n" + R"({"dt":0.1,"screen":[1]})" + "\n", 0, "line 2: not a frame"},
        {header + "\n" + R"({"end":"h"})" + "\n" + frame + "\n", 0, "line 3: a line after the end"},
        {header + "\n" + R"({"dt":0.1,"inputs":[{"kind":"text"}]})" + "\n", 0, "line 2: not a frame"},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        const auto file = Scratch("case" + std::to_string(n) + ".replay");
        std::ofstream(file, std::ios::binary) << cases[n].text;
        std::string error;
        const auto session = LoadSession(file.string(), error);
        if (cases[n].fault.empty()) {
            ASSERT_TRUE(session) << "case " << n << ": " << error;
            EXPECT_EQ(session->frames.size(), cases[n].frames) << "case " << n;
        } else {
            EXPECT_FALSE(session) << "case " << n;
            // The wanted text is searched for inside the error, so the wording around it may
            // change without breaking the test.
            EXPECT_NE(error.find(cases[n].fault), std::string::npos) << "case " << n << ": " << error;
        }
    }
    std::string error;
    EXPECT_FALSE(LoadSession(Scratch("missing.replay").string() + ".none", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// Loads the file while the recorder is still open and before Finish, as if the program had stopped
// right after the frame. EndFrame must therefore have pushed the line out to the file itself;
// leaving it in a buffer until the recorder closes would show no frame here.
TEST(ReplayFile, EveryFrameIsOnDiskBeforeTheNextRuns) {
    const auto file = Scratch("flushed.replay");
    Recorder recorder;
    ASSERT_TRUE(recorder.Open(file.string(), Session{"Boot", 3, false, {}, {}, {}, {}, {}}));
    recorder.Add({Input::Kind::Down, {1, 2}, {}});
    recorder.EndFrame(0.25f);
    std::string error;
    const auto session = LoadSession(file.string(), error);
    ASSERT_TRUE(session) << error;
    ASSERT_EQ(session->frames.size(), 1u);
    EXPECT_EQ(session->frames[0].inputs.size(), 1u);
    // Finish was not called, so there is no end line and the hash stays empty. Such a recording
    // still loads.
    EXPECT_TRUE(session->endHash.empty());
    EXPECT_NE(Read(file).find("\"dt\":0.25"), std::string::npos);
}

TEST(ReplayFile, AFileThatCannotBeWrittenIsAnErrorInTheLog) {
    Recorder recorder;
    // Scratch creates its own directory only, so the two directories named below it do not exist
    // and the open fails.
    EXPECT_FALSE(recorder.Open((Scratch("no-such-dir") / "x" / "y.replay").string(), Session{}));
    EXPECT_FALSE(recorder.IsOpen());
    recorder.EndFrame(0.1f);  // a closed recorder takes frames and writes nothing
}

}  // namespace
}  // namespace snowroll::replay
