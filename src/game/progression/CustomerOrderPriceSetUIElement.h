#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class InputField;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class CustomerOrderPriceSetUIManager;
class ProductData;

// One product's row on the price panel: the price factor on a slider, the sell price in a field that
// also takes a typed price. Every accepted change is live and saved at once.
class CustomerOrderPriceSetUIElement : public engine::Component {
public:
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::InputField> priceInputField;
    engine::Ref<engine::ui::Slider> slider;  // its range is the factor's allowed range

    // Fills the row for the product and shows it.
    void Initialize(CustomerOrderPriceSetUIManager* uiManager, ProductData* productData);
    void OnSlideValueChanged();
    void OnInputFieldEditEnd();
    // Puts the product back to the factor it had when the row was filled.
    void ResetSellPriceMultiplier();

    ProductData* Product() const { return _productData; }
    float StartSellPriceMultiplier() const { return _startSellPriceMultiplier; }

    // Reads a typed number as the price field takes it: white space around it, an optional sign,
    // digits with "," thousands separators, a "." decimal point and an exponent. Anything else (a "$"
    // among it) reads as nothing.
    static std::optional<float> ReadNumber(std::string_view text);

private:
    void ShowPrice(float price);
    void RefreshBanner();

    engine::Ref<CustomerOrderPriceSetUIManager> _uiManager;
    ProductData* _productData = nullptr;  // kept after the row is hidden
    float _startSellPriceMultiplier = 1.0f;
};

}  // namespace game
