// The desk's money checks: amounts read and compared as exact decimals, so float error never decides
// whether change or a typed card amount is accepted.
#include "game/cashier/ExactAmount.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/CustomerOrderData.h"
#include "game/core/ProductData.h"

namespace {

using game::ExactAmount;

ExactAmount Cents(std::int64_t c) {
    return ExactAmount::FromCents(c);
}

// Each text has to give an exact number of cents or be refused as a whole. Outer spaces, a sign, a
// bare point on one side of the digits and an exponent are fine; a thousands comma, a space after
// the sign or trailing letters are not.
TEST(ExactAmountTest, ReadsTypedTextAsTheStandardFloatStyleDoes) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> cents;  // nothing: unreadable
    };
    const std::vector<Case> cases = {
        {"7.35", 735},
        {" 7.35 ", 735},
        {"+7.35", 735},
        {"-7.35", -735},
        {"7", 700},
        {"7.", 700},
        {".5", 50},
        {"735e-2", 735},
        {"0.0735E2", 735},
        {"007.350", 735},
        {"", std::nullopt},
        {".", std::nullopt},
        {"7..35", std::nullopt},
        {"7.3.5", std::nullopt},
        {"1,000", std::nullopt},
        {"7e", std::nullopt},
        {"abc", std::nullopt},
        {"7.35x", std::nullopt},
        {"- 7", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = ExactAmount::Parse(c.text);
        // Stops the test on a mismatch, so the value below is read only when there is one.
        ASSERT_EQ(parsed.has_value(), c.cents.has_value()) << "\"" << c.text << "\"";
        if (c.cents) {
            EXPECT_EQ(*parsed, Cents(*c.cents)) << "\"" << c.text << "\"";
        }
    }
}

// Compares the same sum in both kinds of arithmetic: ten single cents miss 0.1 as floats but make
// exactly 10 cents here.
TEST(ExactAmountTest, SumsThatFloatArithmeticGetsWrongAreExact) {
    float floatTotal = 0;
    ExactAmount exact;
    for (int i = 0; i < 10; ++i) {
        floatTotal += 0.01f;
        exact = exact + Cents(1);
    }
    EXPECT_NE(floatTotal, 0.1f) << "the float sum is expected to drift";
    EXPECT_EQ(exact, Cents(10));

    ExactAmount exactNickels;
    for (int i = 0; i < 37; ++i) {
        // The float nearest to 0.05 is not 0.05 itself. It has to be taken as the decimal it
        // stands for, or 37 of them would not come to exactly 185 cents.
        exactNickels = exactNickels + ExactAmount::FromFloat(0.05f);
    }
    EXPECT_EQ(exactNickels, Cents(185));
    EXPECT_EQ(ExactAmount::FromFloat(0.1f) + ExactAmount::FromFloat(0.2f), Cents(30));
    EXPECT_EQ(ExactAmount::FromFloat(20.40f) - ExactAmount::FromFloat(7.35f), Cents(1305));
}

// Fractions of a cent must survive: 2.25 times 1.13 is 2.5425, and with the fries at 3.00, whose
// multiplier is left alone, the order comes to 5.5425. Rounding each price to cents first would
// give 5.54.
TEST(ExactAmountTest, PricesAreNotRounded) {
    game::ProductData burger;
    burger.SetBaseSellPrice(2.25f);
    burger.SellPriceMultiplier = 1.13f;
    game::ProductData fries;
    fries.SetBaseSellPrice(3.0f);
    game::CustomerOrderData menu;
    menu.ProductDatas = {&burger, &fries};
    EXPECT_EQ(game::ExactPaymentValue(menu), *ExactAmount::Parse("5.5425"));
    EXPECT_EQ(ExactAmount::FromFloat(2.25f) * ExactAmount::FromFloat(1.13f), *ExactAmount::Parse("2.5425"));
}

TEST(ExactAmountTest, TheOneCentBandIsDecidedExactly) {
    struct Case {
        const char* a;
        const char* b;
        bool within;  // |a - b| <= 0.01
    };
    const std::vector<Case> cases = {
        {"13.05", "13.05", true},      {"13.04", "13.05", true},       {"13.06", "13.05", true},
        {"13.039999", "13.05", false}, {"13.0600001", "13.05", false}, {"13.00", "13.05", false},
        {"2.5325", "2.5425", true},    {"2.5324", "2.5425", false},    {"0.10", "0.1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::WithinOneCent(*ExactAmount::Parse(c.a), *ExactAmount::Parse(c.b)), c.within)
            << c.a << " vs " << c.b;
}

TEST(ExactAmountTest, LongAndExtremeInputsStayOrdered) {
    // More digits than are kept still count as a little more than the kept ones.
    const std::string longer = "7.35" + std::string(60, '0') + "1";
    // Cutting the tail off without a trace would make the two equal, and a typed amount slightly
    // too high would pass as exact.
    EXPECT_TRUE(Cents(735) < *ExactAmount::Parse(longer));
    EXPECT_TRUE(*ExactAmount::Parse(longer) < Cents(736));
    EXPECT_TRUE(Cents(735) < *ExactAmount::Parse("1e40"));
    EXPECT_TRUE(*ExactAmount::Parse("1e-40") < Cents(1));
    // A huge amount must stay far away from a small one; a difference that overflowed could end up
    // inside the band.
    EXPECT_FALSE(game::WithinOneCent(*ExactAmount::Parse("1e40"), Cents(735)));
    EXPECT_FLOAT_EQ(Cents(1305).ToFloat(), 13.05f);
}

}  // namespace
