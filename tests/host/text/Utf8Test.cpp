/*
 * Pins how UTF-8 text is repaired, validated, counted, cut and upper-cased, on damaged input as
 * well as good, with no letter ever split.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/text/Utf8.h"

namespace snowroll {
namespace {

TEST(Utf8Test, EveryRunOfBadBytesBecomesOneReplacementCharacter) {
    struct Case {
        const char* what;
        std::string bytes, repaired;
    };
    // The literal with stray bytes is written in two pieces because b is a hex digit and would
    // otherwise be read into the \x80 escape.
    const Case cases[] = {
        {"valid", "Zoë 日本 😀", "Zoë 日本 😀"},
        {"cut letter at the end", "ab\xE6\x97", "ab\uFFFD"},
        {"stray continuation bytes",
         "a\x80\x80"
         "b",
         "a\uFFFDb"},
        {"overlong slash", "\xC0\xAF", "\uFFFD"},
        {"surrogate half", "x\xED\xA0\x80", "x\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80!", "\uFFFD!"},
        {"bytes never used", "\xFF\xFE", "\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::Repaired(c.bytes), c.repaired) << c.what;
        // Repair must leave valid text untouched, so a case is valid exactly when its expected
        // repair equals its input.
        EXPECT_EQ(utf8::IsValid(c.bytes), c.bytes == c.repaired) << c.what;
        EXPECT_TRUE(utf8::IsValid(utf8::UpperCase(c.bytes))) << c.what;
    }
}

TEST(Utf8Test, LettersAreCountedCutAndDroppedWhole) {
    const std::string name = "ë日😀a";
    EXPECT_EQ(utf8::LetterCount(name), 4u);
    EXPECT_EQ(utf8::FirstLetters(name, 2), "ë日");
    // Asking for more letters than there are gives the whole text.
    EXPECT_EQ(utf8::FirstLetters(name, 9), name);
    EXPECT_EQ(utf8::WithoutLastLetter("ë日😀"), "ë日");
    EXPECT_EQ(utf8::WithoutLastLetter("ë"), "");
    EXPECT_EQ(utf8::WithoutLastLetter(""), "");
}

TEST(Utf8Test, UpperCaseMapsEachLetterOnItsOwn) {
    EXPECT_EQ(utf8::UpperCase("zoë ǆ ÿ ω 1"), "ZOË Ǆ Ÿ Ω 1");
    EXPECT_EQ(utf8::UpperCase("straße"), "STRAẞE");  // one letter stays one letter
}

}  // namespace
}  // namespace snowroll
