/*
 * Checks that outlineProfiles accepts and rejects exactly the documents that parseJsonOrNone does,
 * over a table of edge cases in encoding, escapes, numbers, depth and trailing text. It then
 * checks that the outline finds each object of a top-level array and its "remarks" value, kept as
 * raw JSON text, and keeps the last of repeated keys just as parseJson does.
 */
#include "vpn/subscription_outline.h"

#include "app/json.h"

#include <gtest/gtest.h>

namespace {
struct Case {
    const char *name;
    std::string text;
    bool accepted;
};

// Builds depth opening brackets followed by as many closing ones; 65 levels are accepted and 66
// are refused.
std::string nested(int depth)
{
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

// An integer of 308 nines is about 1e308, still below the largest double; 310 nines overflows it.
std::string longInteger(size_t digits) { return "[" + std::string(digits, '9') + "]"; }

const Case cases[] = {
    {"array of profiles", R"([{"remarks":"a"},1,{"b":[true,false,null]}])", true},
    {"single profile", R"( {"remarks":"a"} )", true},
    {"scalar document", R"("text")", true},
    {"byte order mark", "\xEF\xBB\xBF[]", true},
    {"broken byte order mark", "\xEF\xBB[]", false},
    {"escapes and a surrogate pair", R"(["\" \\ \/ \b \f \n \r \t \u00e9 \ud83c\udde9"])", true},
    {"lone high surrogate", R"(["\ud83c"])", false},
    {"high surrogate then a letter", R"(["\ud83cx"])", false},
    {"lone low surrogate", R"(["\udde9"])", false},
    {"short unicode escape", R"(["\u00e"])", false},
    {"unknown escape", R"(["\x41"])", false},
    {"raw control character", "[\"a\tb\"]", false},
    {"two-byte UTF-8", "[\"\xC3\xA9\"]", true},
    {"overlong UTF-8", "[\"\xC0\xAF\"]", false},
    {"UTF-8 surrogate", "[\"\xED\xA0\x80\"]", false},
    {"four-byte UTF-8", "[\"\xF0\x9F\x87\xA9\"]", true},
    {"beyond U+10FFFF", "[\"\xF4\x90\x80\x80\"]", false},
    {"cut UTF-8", "[\"\xE2\x82\"]", false},
    {"numbers", "[0,-0,1.5,-2e-3,4E+2,12345678901234567890]", true},
    {"leading zero", "[01]", false},
    {"bare minus", "[-]", false},
    {"fraction without digits", "[1.]", false},
    {"exponent without digits", "[1e]", false},
    {"double overflow", "[1e400]", false},
    {"tiny double", "[1e-400]", true},
    {"integer still finite", longInteger(308), true},
    {"integer beyond double", longInteger(310), false},
    {"deepest allowed", nested(65), true},
    {"one level too deep", nested(66), false},
    {"trailing comma", "[1,]", false},
    {"missing colon", R"({"a" 1})", false},
    {"non-string key", R"({1:2})", false},
    {"text after the document", "[] x", false},
    {"two documents", "[][]", false},
    {"misspelt literal", "[tru]", false},
    {"empty", "", false},
    {"comment", "[] // note", false},
    {"NUL ends the text", std::string("[] \0 x", 6), true},
    {"NUL inside the document", std::string("[\0]", 3), false},
    {"NUL inside a string", std::string("[\"\0\"]", 5), false},
};

TEST(SubscriptionOutline, AcceptsExactlyWhatTheParserAccepts)
{
    // Both functions are checked on every case, and SCOPED_TRACE names the case that fails.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseJsonOrNone(c.text).has_value(), c.accepted);
        EXPECT_EQ(outlineProfiles(c.text).has_value(), c.accepted);
    }
}

TEST(SubscriptionOutline, FindsTheObjectsOfTheTopLevelArray)
{
    // Only top-level array elements that are objects become profiles; the string and number are
    // skipped and the nested remarks are not read.
    const std::string text = R"([ {"remarks":"🇳🇱 A","x":{"remarks":"inner"}} , "skip", 3, {"y":1}, {"remarks":{"n":[1]}} ])";
    const auto profiles = outlineProfiles(text);
    ASSERT_TRUE(profiles);
    ASSERT_EQ(profiles->size(), 3u);
    EXPECT_EQ((*profiles)[0].text, R"({"remarks":"🇳🇱 A","x":{"remarks":"inner"}})");
    EXPECT_EQ((*profiles)[0].remarks, R"("🇳🇱 A")");
    EXPECT_EQ((*profiles)[1].text, R"({"y":1})");
    EXPECT_FALSE((*profiles)[1].remarks);
    // A remarks value need not be a string; it is returned as its raw JSON text.
    EXPECT_EQ((*profiles)[2].remarks, R"({"n":[1]})");
}

TEST(SubscriptionOutline, TheLastOfRepeatedRemarksCountsAsTheParserKeepsIt)
{
    // The escaped key decodes to "remarks", so the object repeats that key and the second value
    // wins, while text still holds the whole object unchanged.
    const std::string text = R"({"remarks":"first","rem\u0061rks":"second","b":2})";
    const auto profiles = outlineProfiles(text);
    ASSERT_TRUE(profiles);
    ASSERT_EQ(profiles->size(), 1u);
    EXPECT_EQ((*profiles)[0].text, text);
    EXPECT_EQ((*profiles)[0].remarks, R"("second")");
    EXPECT_EQ(parseJson(text)["remarks"], "second");
}
} // namespace
