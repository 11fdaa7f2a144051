/*
 * Keeps a product's price factor, its slider and its price field in step. A slider move sets the
 * factor and derives the price from it; a typed price goes the other way, being parsed, limited to
 * what the slider allows and turned back into a factor. Both ways end by redrawing the field and,
 * through the panel, the banner's total. Initialize has to run first, because it supplies the
 * product and records the factor that a reset returns to.
 */
#include "game/progression/CustomerOrderPriceSetUIElement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/FloatExtensions.h"
#include "game/core/ProductData.h"
#include "game/progression/CustomerOrderPriceSetUIManager.h"

namespace game {

// Copies the accepted characters into a plain string without the commas and lets from_chars
// convert that, so " 1,250.5 " becomes "1250.5" and reads as 1250.5. An empty optional means the
// text was refused.
std::optional<float> CustomerOrderPriceSetUIElement::ReadNumber(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    std::string plain;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    bool digits = false;
    // The whole part, thousands separators between its digits.
    while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ',')) {
        if (text[i] == ',') {
            // A comma needs a digit before it, so ",5" is refused. Group sizes are not checked:
            // "1,2" reads as 12.
            if (!digits) return std::nullopt;
        } else {
            plain += text[i];
            digits = true;
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        plain += text[i++];
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            plain += text[i++];
            digits = true;
        }
    }
    // One digit on either side of the point is enough, so ".5" and "5." pass while "." and a lone
    // sign do not.
    if (!digits) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += text[i++];
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        bool exponent = false;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            plain += text[i++];
            exponent = true;
        }
        // An exponent mark needs digits after it: "1.5e2" is 150, but "2e" is refused.
        if (!exponent) return std::nullopt;
    }
    // Leftover characters refuse the whole text, so "12abc" does not pass as 12, nor does a comma
    // after the decimal point.
    if (i != text.size()) return std::nullopt;
    const char* begin = plain.data();
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
    if (*begin == '+') ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, plain.data() + plain.size(), value);
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return static_cast<float>(value);
}

void CustomerOrderPriceSetUIElement::Initialize(CustomerOrderPriceSetUIManager* uiManager,
                                                ProductData* productData) {
    _uiManager = uiManager;
    _productData = productData;
    if (!productData) return;
    if (engine::ui::Image* icon = iconImage.Get(); icon && uiManager && uiManager->iconOf)
        icon->sprite = uiManager->iconOf(*productData);
    if (engine::ui::Text* name = nameText.Get()) name->SetText(productData->DisplayName);
    // Taken before the slider is touched, so a reset returns to the product's own factor at
    // opening.
    _startSellPriceMultiplier = productData->SellPriceMultiplier;
    if (engine::ui::Slider* s = slider.Get()) s->SetValue(_startSellPriceMultiplier);
    ShowPrice(productData->SellPrice());
    Owner().SetActive(true);
}

void CustomerOrderPriceSetUIElement::OnSlideValueChanged() {
    ProductData* product = _productData;
    engine::ui::Slider* s = slider.Get();
    if (!product || !s) return;
    product->SellPriceMultiplier = s->Value();
    product->SetSavedSellPriceMultiplier(s->Value());
    ShowPrice(product->SellPrice());
    RefreshBanner();
}

void CustomerOrderPriceSetUIElement::OnInputFieldEditEnd() {
    ProductData* product = _productData;
    engine::ui::Slider* s = slider.Get();
    engine::ui::InputField* field = priceInputField.Get();
    if (!product || !s || !field) return;
    const std::optional<float> typed = ReadNumber(field->GetText());
    // The "$" that ShowPrice writes does not parse either, so ending an edit with that text
    // untouched lands here and only redraws the current price.
    if (!typed) {
        engine::Log::Info("\"" + field->GetText() + "\" is no price; " + product->ID + " keeps its price",
                          Name());
        ShowPrice(product->SellPrice());
        return;
    }
    const float lo = product->BaseSellPrice() * s->MinValue();
    const float hi = product->BaseSellPrice() * s->MaxValue();
    // With a base price of 10 and a slider from 0.5 to 2, prices run from 5 to 20, so a typed 30
    // becomes 20. The min and max keep the clamp bounds in order if lo exceeds hi.
    const float price = std::clamp(*typed, std::min(lo, hi), std::max(lo, hi));
    // In the same example a price of 8 gives t = 3 / 15 = 0.2 and a factor of 0.5 + 1.5 * 0.2 =
    // 0.8. Equal bounds, as with a base price of 0, would divide by zero, so t is then 0 and the
    // factor the slider's minimum.
    const float t = lo == hi ? 0.0f : std::clamp((price - lo) / (hi - lo), 0.0f, 1.0f);
    const float factor = s->MinValue() + (s->MaxValue() - s->MinValue()) * t;
    product->SellPriceMultiplier = factor;
    s->SetValue(factor);
    ShowPrice(price);
    RefreshBanner();
}

void CustomerOrderPriceSetUIElement::ResetSellPriceMultiplier() {
    ProductData* product = _productData;
    if (!product) return;
    if (engine::ui::Slider* s = slider.Get()) s->SetValue(_startSellPriceMultiplier);
    // Set directly too, so the product is restored even when the row has no slider.
    product->SellPriceMultiplier = _startSellPriceMultiplier;
    // Stored again even when the slider already stood there.
    product->SetSavedSellPriceMultiplier(_startSellPriceMultiplier);
    ShowPrice(product->SellPrice());
    RefreshBanner();
}

void CustomerOrderPriceSetUIElement::ShowPrice(float price) {
    if (engine::ui::InputField* field = priceInputField.Get())
        field->SetTextWithoutNotify("$" + FloatExtensions::LargeFloatToString(price));
}

// The row does not know the banner; the panel passes the request to the one it was opened for.
void CustomerOrderPriceSetUIElement::RefreshBanner() {
    if (CustomerOrderPriceSetUIManager* ui = _uiManager.Get()) ui->RefreshPriceTextOnMenuBanner();
}

}  // namespace game
