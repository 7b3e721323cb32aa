/*
 * Makes sure that trace output stays valid JSON whatever bytes the texts contain. JsonString is
 * tested directly against expected literals, then a Trace writes a file through its different line
 * methods and each line is read back. In both tests nlohmann::json serves as the independent
 * judge.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "host/platform/headless/Trace.h"

namespace snowroll {
namespace {

// Well-formed UTF-8 passes as it is; every byte that belongs to no
// well-formed sequence becomes one U+FFFD, so the literal is valid JSON.
TEST(TraceTest, TextsThatAreNotUtf8BecomeValidJson) {
    struct Case {
        const char* text;
        const char* literal;
    };
    // For "cut \xe2\x82x", the first two bytes begin a three-byte sequence that x does not
    // complete, so each becomes its own U+FFFD and x is kept.
    const Case cases[] = {
        {"Level1", R"("Level1")"},
        {"zo\xc3\xab \xe2\x82\xac \xf0\x9f\x8f\x82", "\"zo\xc3\xab \xe2\x82\xac \xf0\x9f\x8f\x82\""},
        {"say \"hi\"\\\n\x01", R"("say \"hi\"\\\n\u0001")"},
        {"Level\xff", R"("Level\ufffd")"},
        {"\x80 stray", R"("\ufffd stray")"},
        {"cut \xc3", R"("cut \ufffd")"},
        {"cut \xe2\x82x", R"("cut \ufffd\ufffdx")"},
        {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
        {"overlong \xe0\x80\xaf", R"("overlong \ufffd\ufffd\ufffd")"},
        {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
        {"beyond \xf4\x90\x80\x80", R"("beyond \ufffd\ufffd\ufffd\ufffd")"},
        {"latin1 caf\xe9!", R"("latin1 caf\ufffd!")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        const std::string literal = JsonString(c.text);
        EXPECT_EQ(literal, c.literal);
        // Dumping again is a second check, since dump throws by default on a string that is not
        // UTF-8.
        EXPECT_NO_THROW((void)nlohmann::json::parse(literal).dump());
    }
}

TEST(TraceTest, EveryLineParsesWhateverBytesItsTextsHold) {
    // The process id keeps test processes running at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() / ("snowroll-trace-" + std::to_string(::getpid()));
    {
        // The Trace lives only in this block, so it is gone before the file is opened for reading.
        Trace trace;
        ASSERT_TRUE(trace.Open(file.string()));
        trace.LogLine(0.5, true, "Scene manager: no scene named \"Lev\xe9l\" in scenes/Lev\xe9l.json");
        trace.Event(1, "LevelStart_\xff");
        trace.Scene(1, "\xc3", "single");
        trace.Sample(2, "Name\xfe.TextMesh.text", std::string_view("ZO\xc3"));
    }
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        SCOPED_TRACE(line);
        EXPECT_NO_THROW((void)nlohmann::json::parse(line).dump());
    }
    // Without the count, an empty file would pass the loop above unnoticed.
    EXPECT_EQ(lines, 4);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace snowroll
