// The amount formatters and the text helpers: every price and amount on screen goes through them.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "game/core/FloatExtensions.h"
#include "game/core/IntegerExtensions.h"
#include "game/core/StringExtensions.h"
#include "support/ScopedLocale.h"

namespace {

using game::FloatExtensions;
using game::IntegerExtensions;
using game::StringExtensions;

struct FloatCase {
    float value;
    const char* expected;
};

// The expected texts follow from two steps: the amount is rounded to a whole number and, from 1000
// on, cut after one decimal. 1999.99 becomes 2000 and gives 2.0K, 999.5 becomes 1000 and gives
// 1.0K, while 15999 is cut to 15.9K and does not rise to 16.0K. Below 1000 the unrounded value
// keeps two decimals, as in 999.40. Negative amounts follow the same steps on their magnitude.
const FloatCase kFloatCases[] = {
    {7.0f, "7.00"},          {999.4f, "999.40"},
    {1234.56f, "1.2K"},      {999.5f, "1.0K"},
    {998.5f, "998.50"},      {15999.0f, "15.9K"},
    {2500000.0f, "2.5M"},    {123456789.0f, "123.4M"},
    {0.0f, "0.00"},          {1000.0f, "1.0K"},
    {1999.99f, "2.0K"},      {-1500.0f, "-1.5K"},
    {-150000.0f, "-150.0K"}, {-999.0f, "-999.00"},
    {2.5f, "2.50"},          {0.25f, "0.25"},
    {1e10f, "10.0B"},        {2199023255552.0f, "2.1T"},
    {3e15f, "3.0Q"},         {36028797018963968.0f, "36.0Q"},
    {-2.5e9f, "-2.5B"},      {12.345f, "12.35"},
    {999999.0f, "999.9K"},   {1000000.0f, "1.0M"},
};

// The one test body runs once for each row, so a new example needs only a new entry in the table.
class LargeFloatToStringTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(LargeFloatToStringTest, FormatsAsOnScreen) {
    EXPECT_EQ(FloatExtensions::LargeFloatToString(GetParam().value), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Examples, LargeFloatToStringTest, ::testing::ValuesIn(kFloatCases));

struct IntCase {
    int value;
    const char* expected;
    const char* rounded;
};

// Both texts cut toward zero, also the rounded one: 45678 gives 45.6K and 45K although 46K is
// nearer, and -12345 gives -12.3K and -12K. Below 1000 there is neither suffix nor decimal. The
// last row is the smallest int, whose magnitude does not fit in an int, so negating it as an int
// would overflow.
const IntCase kIntCases[] = {
    {999, "999", "999"},
    {1000, "1.0K", "1K"},
    {1099, "1.0K", "1K"},
    {45678, "45.6K", "45K"},
    {-12345, "-12.3K", "-12K"},
    {12345, "12.3K", "12K"},
    {1000000, "1.0M", "1M"},
    {2147483647, "2.1B", "2B"},
    {0, "0", "0"},
    {-7, "-7", "-7"},
    {-2147483647 - 1, "-2.1B", "-2B"},
};

class LargeIntToStringTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(LargeIntToStringTest, FormatsWithAndWithoutTheDecimal) {
    EXPECT_EQ(IntegerExtensions::LargeIntToString(GetParam().value), GetParam().expected);
    EXPECT_EQ(IntegerExtensions::LargeIntToStringRounded(GetParam().value), GetParam().rounded);
}

INSTANTIATE_TEST_SUITE_P(Examples, LargeIntToStringTest, ::testing::ValuesIn(kIntCases));

// A German device writes "7,00" with printf; the game must not.
TEST(FormattersLocaleTest, DecimalPointStaysAPointUnderAGermanLocale) {
    // Declared first, so the German locale is in force for all the calls below.
    const testing_support::ScopedLocale german("de_DE.UTF-8");
    // Without the locale the checks would run under the usual one and prove nothing, so the test
    // is skipped and not passed.
    if (!german.Active()) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    EXPECT_EQ(FloatExtensions::LargeFloatToString(7.0f), "7.00");
    EXPECT_EQ(FloatExtensions::LargeFloatToString(1234.56f), "1.2K");
    EXPECT_EQ(FloatExtensions::LargeFloatToString(-999.0f), "-999.00");
}

TEST(FloatComparisonTest, ComparesAgainstTheSmallestPositiveFloat) {
    EXPECT_TRUE(FloatExtensions::EqualTo(1.5f, 1.5f));
    // Floats near 1.5 lie about 1.2e-7 apart, so 1.5000001f is the very next value. It still
    // counts as different, which makes the comparison an exact one at this size.
    EXPECT_FALSE(FloatExtensions::EqualTo(1.5f, 1.5000001f));
    EXPECT_TRUE(FloatExtensions::GreaterThan(2.0f, 1.0f));
    // Equal values are not greater but do count as less, so a caller must not treat the two
    // functions as mirror images.
    EXPECT_FALSE(FloatExtensions::GreaterThan(1.0f, 1.0f));
    EXPECT_TRUE(FloatExtensions::LessThan(1.0f, 2.0f));
    EXPECT_TRUE(FloatExtensions::LessThan(1.0f, 1.0f));  // equal counts as less
    EXPECT_FALSE(FloatExtensions::LessThan(2.0f, 1.0f));
}

TEST(LogColorTest, WrapsTheTextInItsColour) {
    EXPECT_EQ(StringExtensions::LogColor("Boom", engine::Color::Red()), "<color=#FF0000>Boom</color>");
    EXPECT_EQ(StringExtensions::LogColor("Level Initialized From Scene !", StringExtensions::kLogYellow),
              "<color=#FFEB04>Level Initialized From Scene !</color>");
    // Channels are cut, not rounded: 0.5 × 255 = 127.5 gives 7F.
    EXPECT_EQ(StringExtensions::LogColor("x", engine::Color(0.5f, 0.0f, 1.0f)), "<color=#7F00FF>x</color>");
}

// 11, 12 and 13 take th in spite of their last digit, so the last two digits have to be looked at
// first: 111 and 1013 end in 11 and 13, while 101 ends in 01 and takes st.
TEST(OrdinalSuffixTest, FollowsEnglishOrdinals) {
    const std::pair<int, const char*> cases[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},   {11, "11th"},
        {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"}, {23, "23rd"},
        {101, "101st"}, {111, "111th"}, {112, "112th"}, {0, "0th"},   {1013, "1013th"}};
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(StringExtensions::GetOrdinalSuffix(number), expected);
}

// An accented letter such as é splits into e and an acute, and the acute is dropped. The dotless i
// has no such decomposition and still has to become a plain i, so it needs a rule of its own.
TEST(RemoveDiacriticsTest, DropsMarksButKeepsLetters) {
    const std::pair<const char*, const char*> cases[] = {
        {"Crème brûlée", "Creme brulee"},
        {"Ñandú", "Nandu"},
        {"Işık", "Isik"},              // dotless i and the Turkish s with cedilla
        {"Ålesund Øl", "Alesund Øl"},  // ø has no decomposition and stays
        {"e\xCC\x81", "e"},            // a combining acute after a plain letter
        {"Straße", "Straße"},
        {"plain text", "plain text"},
        {"Dvořák", "Dvorak"},
        {"Ελληνικά", "Ελληνικα"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StringExtensions::RemoveDiacritics(text), expected) << text;
}

TEST(RemoveDiacriticsTest, KeepsBrokenUtf8BytesInsteadOfFailing) {
    // The literal is split because a hex escape takes in all hex digits that follow, and the
    // letter c would become part of it. 0xFF never occurs in UTF-8, and the final 0xC3 lacks its
    // second byte.
    const std::string broken =
        "ab\xFF"
        "c\xC3";
    EXPECT_EQ(StringExtensions::RemoveDiacritics(broken), broken);
}

TEST(RemoveDiacriticsTest, LeavesHangulDecomposedAsTheDecompositionDoes) {
    // 한 = ᄒ ᅡ ᆫ; none of them is a mark, and nothing is recomposed.
    EXPECT_EQ(StringExtensions::RemoveDiacritics("\xED\x95\x9C"), "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB");
}

}  // namespace
