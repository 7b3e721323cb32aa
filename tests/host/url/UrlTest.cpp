/*
 * Checks how text is encoded into a web address, which addresses the opener accepts, and how the
 * store page's address is built from the app identifier. Captures are created before the calls
 * they observe, and the identifier is static state that its test saves and puts back.
 */
#include <gtest/gtest.h>

#include "host/core/Log.h"
#include "host/store/StoreListing.h"
#include "host/url/Url.h"

namespace snowroll {
namespace {

// Encoding works byte by byte with upper-case hex, so é, two bytes in UTF-8, becomes %C3%A9. A
// space becomes %20, and a literal plus becomes %2B so that it cannot be read as a space.
TEST(Url, QueryValuesKeepOnlyUnreservedCharactersAsTheyAre) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    for (const Case& c :
         {Case{"com.snowroll.game", "com.snowroll.game"}, Case{"a-b_c~d", "a-b_c~d"}, Case{"snow roll", "snow%20roll"},
          Case{"a&id=b", "a%26id%3Db"}, Case{"x/y?z#w", "x%2Fy%3Fz%23w"}, Case{"100%", "100%25"},
          Case{"caf\xc3\xa9", "caf%C3%A9"}, Case{"+", "%2B"}, Case{"", ""}})
        EXPECT_EQ(Url::PercentEncode(c.text), c.encoded) << c.text;
    EXPECT_EQ(Url::WithQuery("https://example.org/p", "id", "a b"), "https://example.org/p?id=a%20b");
    // The address already has a query, so the pair is joined with & instead of a second question
    // mark.
    EXPECT_EQ(Url::WithQuery("https://example.org/p?x=1", "id", "a"), "https://example.org/p?x=1&id=a");
}

TEST(Url, OnlyWebAddressesOpenAndEachListenerIsToldOfThem) {
    UrlCapture capture;
    LogCapture log;
    EXPECT_TRUE(Url::Open("https://example.org/a?id=b"));
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "example.org", "",
                                "https://example.org/a b", "https://example.org/\n--x", "http://a\tb"})
        EXPECT_FALSE(Url::Open(refused)) << refused;
    EXPECT_EQ(capture.Opened(), std::vector<std::string>{"https://example.org/a?id=b"});
    EXPECT_TRUE(log.Contains("url: open https://example.org/a?id=b"));
    // One error for each refused address: two other schemes, one without a scheme, one empty, and
    // three holding a space, a newline or a tab.
    EXPECT_EQ(log.ErrorCount(), 7);
}

TEST(StoreListing, TheIdentifierGoesEncodedIntoTheQueryKeyId) {
    const std::string before = StoreListing::AppIdentifier();
    StoreListing::SetAppIdentifier("com.snow roll&x=1/\xc3\xa9");
    EXPECT_EQ(StoreListing::PageAddress(),
              std::string(StoreListing::kListingPage) + "?id=com.snow%20roll%26x%3D1%2F%C3%A9");
    {
        LogCapture log;
        StoreListing::SetAppIdentifier("");
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    // The empty identifier was refused with one error, so the earlier value stays.
    EXPECT_EQ(StoreListing::AppIdentifier(), "com.snow roll&x=1/\xc3\xa9");
    // Only EXPECT checks come before this, so a failed one still lets the identifier be restored.
    StoreListing::SetAppIdentifier(before);
}

}  // namespace
}  // namespace snowroll
