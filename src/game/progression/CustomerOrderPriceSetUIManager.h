#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class CustomerOrderData;
class CustomerOrderMenuBanner;
class CustomerOrderPriceSetUIElement;
class ProductData;

// The price panel of a menu banner: a row per product of the menu. Prices change and are saved as
// the rows are moved; Save keeps them, Cancel puts back what the rows showed when the panel opened.
class CustomerOrderPriceSetUIManager : public engine::Component {
public:
    std::vector<engine::Ref<CustomerOrderPriceSetUIElement>>
        productUIElements;  // at least the largest menu's
    engine::Ref<engine::ui::CanvasGroup> backgroundCanvasGroup;
    engine::Ref<engine::ui::RectTransform> groupRectTransform;
    engine::Ref<engine::ui::Image> rawImage;  // the menu's picture
    engine::Ref<engine::ui::Button> saveButton;
    engine::Ref<engine::ui::Text> energyAmountText;
    int energyAmountToSave = 5;
    // The picture of a menu and the icon of a product, as the screens draw them.
    std::function<engine::ui::Sprite(const CustomerOrderData&)> pictureOf;
    std::function<engine::ui::Sprite(const ProductData&)> iconOf;

    // Opens the panel for the banner's menu.
    void Initialize(CustomerOrderMenuBanner* menuBanner, CustomerOrderData* orderData);
    void RefreshSaveButton(int energyCurrency);
    void OnClickSave();
    void OnClickCancel();
    void RefreshPriceTextOnMenuBanner();

    CustomerOrderMenuBanner* MenuBanner() const { return _menuBanner.Get(); }
    CustomerOrderData* OrderData() const { return _orderData; }

    void OnDestroy() override;

private:
    engine::Ref<CustomerOrderMenuBanner> _menuBanner;
    CustomerOrderData* _orderData = nullptr;
    bool _isSubToCurrencyChange = false;
    engine::ListenerId _energyListener = 0;
};

}  // namespace game
