// A price row of the menu price panel: typed prices turned into price factors, saved at once, and the
// reading of typed numbers.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/core/ProductData.h"
#include "game/progression/CustomerOrderPriceSetUIElement.h"
#include "support/EngineFixture.h"

namespace {

using game::CustomerOrderPriceSetUIElement;

// Checks that a price typed into a row becomes a factor on the product's base price. The text is
// read as a number, divided by the base price of 2 and limited to the slider's range; the slider,
// the product and the stored value then all carry that factor, and the field shows the resulting
// price. Unreadable text leaves the factor alone, but the field is still rewritten. The row tests
// build their row with Row and enter text with Type, while the last test calls the number reader
// directly.
struct FactorCase {
    const char* name;
    float sliderMin, sliderMax;
    std::string typed;
    float price;   // the product's sell price afterwards
    float factor;  // and its factor, also the stored one
    std::string shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Without it a failure would print the raw bytes of the case.
void PrintTo(const FactorCase& c, std::ostream* out) {
    *out << c.name;
}

class PriceRowTest : public testing_support::EngineTest, public testing::WithParamInterface<FactorCase> {
protected:
    // The row is given a pointer to product, a member that is destroyed before the base class.
    // Ending the engine here takes the row down while product still exists.
    ~PriceRowTest() override { _engine.reset(); }

    CustomerOrderPriceSetUIElement& Row(float sliderMin, float sliderMax) {
        product.ID = "TestBurger";
        product.SetBaseSellPrice(2.0f);
        engine::SceneObject& row = E().CreateObject("Row");
        auto& element = row.AddComponent<CustomerOrderPriceSetUIElement>();
        auto& slider = E().CreateObject("Slider", &row).AddComponent<engine::ui::Slider>();
        // The range is set before the listener is added, so a change of value caused by it cannot
        // reach a row that has no slider or product yet.
        slider.SetRange(sliderMin, sliderMax);
        slider.OnValueChanged.Subscribe([&element](float) { element.OnSlideValueChanged(); });
        element.slider = &slider;
        element.priceInputField = &E().CreateObject("Field", &row).AddComponent<engine::ui::InputField>();
        // Comes last because the row needs its slider and field in place to show the product's
        // price.
        element.Initialize(nullptr, &product);
        return element;
    }
    void Type(CustomerOrderPriceSetUIElement& row, const std::string& text) {
        row.priceInputField->SetText(text);
        row.OnInputFieldEditEnd();
    }

    game::ProductData product;
};

TEST_P(PriceRowTest, TypedPriceBecomesAFactorWithinTheSlidersRange) {
    const FactorCase& c = GetParam();
    CustomerOrderPriceSetUIElement& row = Row(c.sliderMin, c.sliderMax);
    engine::LogCapture log;
    Type(row, c.typed);
    EXPECT_NEAR(product.SellPrice(), c.price, 1e-4f);
    EXPECT_NEAR(product.SellPriceMultiplier, c.factor, 1e-5f);
    EXPECT_NEAR(row.slider->Value(), c.factor, 1e-5f);
    EXPECT_NEAR(product.SavedSellPriceMultiplier(), c.factor, 1e-5f) << "stored at once";
    EXPECT_EQ(row.priceInputField->GetText(), c.shown);
}

// Typing 10 asks for 10 / 2 = 5, which the range limits to 2, so the price is 2 x 2 = 4. In the
// rows with unreadable text the factor stays at 1 and the field goes back to $2.00.
const FactorCase kFactorCases[] = {
    {"AboveTheRangeIsItsTop", 0.5f, 2.0f, "10", 4.0f, 2.0f, "$4.00"},
    {"BelowTheRangeIsItsBottom", 0.5f, 2.0f, "1", 1.0f, 0.5f, "$1.00"},
    {"InsideTheRange", 0.5f, 2.0f, "3", 3.0f, 1.5f, "$3.00"},
    {"WithSpacesAndAnExponent", 0.5f, 2.0f, " 2.5e0 ", 2.5f, 1.25f, "$2.50"},
    {"WithThousandsSeparators", 0.5f, 2.0f, "1,000", 4.0f, 2.0f, "$4.00"},
    {"WithASign", 0.5f, 2.0f, "+3", 3.0f, 1.5f, "$3.00"},
    {"OneFactorRangeGivesItsOnePrice", 1.5f, 1.5f, "10", 3.0f, 1.5f, "$3.00"},
    {"UnreadableLeavesThePrice", 0.5f, 2.0f, "$3", 2.0f, 1.0f, "$2.00"},
    {"LettersLeaveThePrice", 0.5f, 2.0f, "three", 2.0f, 1.0f, "$2.00"},
    {"EmptyLeavesThePrice", 0.5f, 2.0f, "", 2.0f, 1.0f, "$2.00"},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PriceRowTest, testing::ValuesIn(kFactorCases),
                         [](const testing::TestParamInfo<FactorCase>& info) { return info.param.name; });

TEST_F(PriceRowTest, UnreadableTextIsLoggedAndTheSliderStays) {
    CustomerOrderPriceSetUIElement& row = Row(0.5f, 2.0f);
    // Moves the factor to 1.5 first, so that keeping the price can be told from falling back to
    // the factor 1.
    Type(row, "3");
    engine::LogCapture log;
    Type(row, "3$");
    EXPECT_TRUE(log.Contains("\"3$\" is no price; TestBurger keeps its price"));
    EXPECT_NEAR(row.slider->Value(), 1.5f, 1e-5f);
    EXPECT_EQ(row.priceInputField->GetText(), "$3.00");
}

TEST_F(PriceRowTest, ResetPutsBackTheFactorTheRowOpenedWith) {
    // Has to be set before Row, since Initialize notes the factor that a later reset returns to.
    product.SellPriceMultiplier = 1.2f;
    CustomerOrderPriceSetUIElement& row = Row(0.5f, 2.0f);
    EXPECT_FLOAT_EQ(row.StartSellPriceMultiplier(), 1.2f);
    row.slider->SetValue(1.8f);
    EXPECT_NEAR(product.SavedSellPriceMultiplier(), 1.8f, 1e-6f) << "a slider move is saved at once";
    row.ResetSellPriceMultiplier();
    EXPECT_FLOAT_EQ(product.SellPriceMultiplier, 1.2f);
    EXPECT_NEAR(product.SavedSellPriceMultiplier(), 1.2f, 1e-6f);
    EXPECT_EQ(row.priceInputField->GetText(), "$2.40");
}

TEST(ReadTypedNumber, AcceptsTheNumberFormatAndNothingElse) {
    // Commas may separate digits but not lead, and a point needs a digit on at least one side. An
    // exponent without digits and a value too large for a float are refused, as are hex and nan,
    // which strtof would accept.
    const struct {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"4", 4.0f},     {"4.5", 4.5f}, {".5", 0.5f}, {"-2", -2.0f}, {"1,234.5", 1234.5f},
        {"1e2", 100.0f}, {" 7 ", 7.0f}, {"5.", 5.0f}, {"$4", {}},    {"4$", {}},
        {"4 5", {}},     {",5", {}},    {"1e", {}},   {"", {}},      {"abc", {}},
        {"--4", {}},     {"1e999", {}}, {"0x10", {}}, {"nan", {}},   {".", {}},
    };
    for (const auto& c : cases) {
        const std::optional<float> read = CustomerOrderPriceSetUIElement::ReadNumber(c.text);
        EXPECT_EQ(read.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (read && c.value) {
            EXPECT_FLOAT_EQ(*read, *c.value) << '"' << c.text << '"';
        }
    }
}

}  // namespace
