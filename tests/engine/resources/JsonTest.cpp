/*
 * Pins down how JSON text is parsed, written and read member by member when the data may be wrong.
 * Two tables of named cases drive the parameterised suites: bad text must give no value and one
 * warning, and a typed lookup must give the stored value or the caller's default without throwing.
 * A log capture is opened before the call under test, so its warnings can be counted. The other
 * tests cover member order, compact output and UTF-8.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <map>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"

namespace {

using engine::Json;
using engine::JsonGet;
using engine::LogCapture;
using engine::LogLevel;
using engine::ParseJson;
using engine::ToText;

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The text is a std::string because one case contains a NUL.
struct BadTextCase {
    const char* name;
    std::string text;
};

// GoogleTest finds this overload through the type's namespace. Without it a failing case would be
// shown as a dump of the struct's bytes.
void PrintTo(const BadTextCase& c, std::ostream* out) {
    *out << c.name;
}

// The explicit length of 9 in the NUL case counts the whole text, NUL included. Built from the
// bare literal, the string would end at the NUL and only repeat the truncated case.
const BadTextCase kBadTexts[] = {
    {"Empty", ""},
    {"Whitespace", "  \n\t "},
    {"Truncated", "{\"ID\": \"Burger\", \"Price\": "},
    {"TrailingGarbage", "{\"a\": 1} x"},
    {"SingleQuotes", "{'a': 1}"},
    {"TrailingComma", "[1, 2, ]"},
    {"Comment", "{\"a\": 1 // note\n}"},
    {"BareWord", "Burger"},
    {"InvalidUtf8InString", "\"\xff\xfe\""},
    {"NulInside", std::string("{\"a\"\0: 1}", 9)},
};

class ParseJsonBadTextTest : public testing::TestWithParam<BadTextCase> {};

TEST_P(ParseJsonBadTextTest, GivesNothingAndWarnsNamingWhat) {
    LogCapture log;
    const std::optional<Json> parsed = ParseJson(GetParam().text, "the shelf save");
    EXPECT_FALSE(parsed.has_value());
    // This stops the test on failure, since the next line takes the last log entry and there may
    // be none.
    ASSERT_EQ(log.CountLevel(LogLevel::Warning), 1);
    const std::string& line = log.Lines().back().message;
    EXPECT_NE(line.find("the shelf save"), std::string::npos) << line;
    EXPECT_NE(line.find("parse error"), std::string::npos) << line;  // the parser's own message
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseJsonBadTextTest, testing::ValuesIn(kBadTexts),
                         [](const testing::TestParamInfo<BadTextCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ParseJson, ReadsValidTextQuietly) {
    LogCapture log;
    // The text starts with a UTF-8 byte order mark, which must be skipped without a warning. The
    // repeated entry in the list is kept, hence three elements.
    const auto parsed =
        ParseJson("\xef\xbb\xbf{\"ProductIDs\": [\"Fries\", \"Fries\", \"Cola\"]}", "a record");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["ProductIDs"].size(), 3u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Json, MembersKeepTheirOrderThroughParseAndText) {
    // The names are out of alphabetical order, and two differ only in case. A sorting container
    // would give Alpha, alpha, mid, zeta and fail both checks below.
    const std::string text = R"({"zeta":1,"alpha":{"y":true,"b":null},"mid":[3,1,2],"Alpha":"A"})";
    const auto parsed = ParseJson(text, "ordered");
    ASSERT_TRUE(parsed.has_value());
    std::vector<std::string> names;
    for (const auto& [name, value] : parsed->items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"zeta", "alpha", "mid", "Alpha"}));
    EXPECT_EQ(ToText(*parsed), text);

    // A fresh value turns into an object with its first named member, and later members follow in
    // the order they were assigned.
    Json built;
    built["Hour"] = 8;
    built["Minute"] = 0;
    EXPECT_EQ(ToText(built), R"({"Hour":8,"Minute":0})");
}

TEST(Json, ToTextIsCompactAndSurvivesInvalidUtf8) {
    Json value;
    value["name"] = std::string("bad \xff byte");
    value["list"] = Json::array({1, 2});
    std::string text;
    EXPECT_NO_THROW(text = ToText(value));
    // The search starts at "list" because the name's own text has spaces in it. This relies on
    // members being written in the order they were added.
    EXPECT_EQ(text.find(' ', text.find("list")), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_TRUE(ParseJson(text, "replaced text").has_value());  // what it writes reads back
    EXPECT_NE(text.find("\xef\xbf\xbd"), std::string::npos);    // U+FFFD stands in for the bad byte
}

TEST(Json, ToTextWritesNonAsciiAsUtf8) {
    Json value = {{"label", "Caf\xc3\xa9"}};
    EXPECT_EQ(ToText(value), "{\"label\":\"Caf\xc3\xa9\"}");
}

// --- JsonGet --------------------------------------------------------------------------------------

const Json& Sample() {
    // Parsed once, on first use, and shared by reference from then on. That first use falls inside
    // a test's log capture, so the text must parse without a warning or the counts there would be
    // off by one.
    static const Json sample = *ParseJson(R"({
        "int": 42, "negative": -3, "big": 5000000000, "integralFloat": 3.0, "fraction": 2.5,
        "bool": true, "text": "fries", "null": null, "list": ["a", "b"], "object": {"x": 1}
    })",
                                          "sample");
    return sample;
}

struct GetCase {
    const char* name;
    // Keeping the lookup in a callable delays it until the test runs, when the log capture is
    // there to see a warning.
    std::function<bool()> check;  // true when JsonGet gave the expected value
    bool warns;
};

void PrintTo(const GetCase& c, std::ostream* out) {
    *out << c.name;
}

// A number converts only if its value survives: 3.0 reads as the int 3, but 2.5 gives the default,
// and so does 5000000000, which is above the int limit of 2147483647 yet fits a long long.
// Numbers, booleans and text do not turn into each other. A missing member is quiet, while a wrong
// type, a null, or a parent that is not an object costs one warning.
const GetCase kGetCases[] = {
    {"IntFromInt", [] { return JsonGet<int>(Sample(), "int", -1) == 42; }, false},
    {"NegativeInt", [] { return JsonGet<int>(Sample(), "negative", -1) == -3; }, false},
    {"IntFromIntegralFloat", [] { return JsonGet<int>(Sample(), "integralFloat", -1) == 3; }, false},
    {"IntFromFraction", [] { return JsonGet<int>(Sample(), "fraction", -1) == -1; }, true},
    {"IntOutOfRange", [] { return JsonGet<int>(Sample(), "big", -1) == -1; }, true},
    {"Int64InRange", [] { return JsonGet<long long>(Sample(), "big", -1) == 5000000000LL; }, false},
    {"UnsignedFromNegative", [] { return JsonGet<unsigned>(Sample(), "negative", 7u) == 7u; }, true},
    {"IntFromText", [] { return JsonGet<int>(Sample(), "text", -1) == -1; }, true},
    {"IntFromBool", [] { return JsonGet<int>(Sample(), "bool", -1) == -1; }, true},
    {"FloatFromFraction", [] { return JsonGet<float>(Sample(), "fraction", -1.0f) == 2.5f; }, false},
    {"FloatFromInt", [] { return JsonGet<float>(Sample(), "int", -1.0f) == 42.0f; }, false},
    {"FloatFromText", [] { return JsonGet<float>(Sample(), "text", -1.0f) == -1.0f; }, true},
    {"FloatFromNull", [] { return JsonGet<float>(Sample(), "null", -1.0f) == -1.0f; }, true},
    {"BoolFromBool", [] { return JsonGet<bool>(Sample(), "bool", false); }, false},
    {"BoolFromInt", [] { return JsonGet<bool>(Sample(), "int", false) == false; }, true},
    {"StringFromString", [] { return JsonGet<std::string>(Sample(), "text", "") == "fries"; }, false},
    {"StringFromNumber", [] { return JsonGet<std::string>(Sample(), "int", "none") == "none"; }, true},
    {"ListOfStrings",
     [] {
         return JsonGet<std::vector<std::string>>(Sample(), "list", {}) == std::vector<std::string>{"a", "b"};
     },
     false},
    {"ListFromObject",
     [] { return JsonGet<std::vector<std::string>>(Sample(), "object", {"d"}).size() == 1; }, true},
    {"JsonMember", [] { return JsonGet<Json>(Sample(), "object", Json())["x"] == 1; }, false},
    {"MissingIsQuiet", [] { return JsonGet<int>(Sample(), "absent", 11) == 11; }, false},
    {"FromNonObject", [] { return JsonGet<int>(Sample()["list"], "int", 11) == 11; }, true},
    {"FromNull", [] { return JsonGet<std::string>(Json(), "text", "d") == "d"; }, true},
};

class JsonGetTest : public testing::TestWithParam<GetCase> {};

TEST_P(JsonGetTest, GivesTheValueOrTheDefault) {
    LogCapture log;
    // Starting from false makes a case fail here too if the lookup throws before the assignment.
    bool ok = false;
    EXPECT_NO_THROW(ok = GetParam().check());
    EXPECT_TRUE(ok);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), GetParam().warns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonGetTest, testing::ValuesIn(kGetCases),
                         [](const testing::TestParamInfo<GetCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(JsonGet, WarningNamesTheMemberAndBothTypes) {
    LogCapture log;
    JsonGet<int>(Sample(), "text", 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines().front().message;
    // The quotes are part of the search, so the message must show the member as a quoted name. The
    // next two checks look for the type found and the type wanted; the stored text, "fries",
    // contains neither word.
    EXPECT_NE(line.find("\"text\""), std::string::npos) << line;
    EXPECT_NE(line.find("string"), std::string::npos) << line;
    EXPECT_NE(line.find("integer"), std::string::npos) << line;
}

}  // namespace
