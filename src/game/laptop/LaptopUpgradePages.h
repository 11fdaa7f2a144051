#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class LaptopUIManager;
class CustomerOrderData;
class ExpandData;
class ProductData;
class MenuOptionUIElement;
class LaptopProductsUnlockUIManager;
class LaptopExpandUIManager;

// One menu on the menu-unlock page: its picture, its products and the price of unlocking it at once.
// Until the player's level is high enough, the level to reach instead of the buying controls.
class LaptopProductsUnlockUIElement : public engine::Component {
public:
    engine::Ref<engine::ui::Image> menuTextureImage;
    engine::Ref<engine::ui::Text> titleText;
    // The product lines, fixed in the row template: at least as many as the largest menu has products.
    std::vector<engine::Ref<MenuOptionUIElement>> menuOptionUIElements;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Button> unlockButton;
    engine::Ref<engine::SceneObject> unlockedInfoObject;
    engine::Ref<engine::SceneObject> requirementsPanel;
    engine::Ref<engine::ui::Text> requirementLevelText;
    engine::Ref<engine::SceneObject> defaultPanel;
    // Pictures of the scene configuration: a product's icon and the menu's banner (none leaves the
    // image as the template made it).
    std::function<engine::ui::Sprite(const ProductData&)> productIconOf;
    std::function<engine::ui::Sprite(const CustomerOrderData&)> menuTextureOf;

    engine::ui::Button* UnlockButton() const { return unlockButton.Get(); }
    CustomerOrderData* OrderData() const { return _orderData; }

    void Initialize(CustomerOrderData& orderData);
    void InitializeRefresh();
    void RefreshUnlockButton(float currency);
    void OnClickUnlockButton();

    void OnDestroy() override;

private:
    CustomerOrderData* _orderData = nullptr;
    bool _isSubToCurrencyChange = false;
    engine::ListenerId _currencySubscription = 0;
};

// One expansion on the expansions page; a level or another expansion may be needed first.
class LaptopExpandUIElement : public engine::Component {
public:
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::SceneObject> unlockButtonObject;
    engine::Ref<engine::ui::Button> unlockButton;
    engine::Ref<engine::SceneObject> unlockedInfoObject;
    engine::Ref<engine::SceneObject> requirementsPanel;
    engine::Ref<engine::ui::Text> requirementLevelText;
    engine::Ref<engine::ui::Text> requirementExpandText;
    engine::Ref<engine::SceneObject> defaultPanel;

    engine::ui::Button* UnlockButton() const { return unlockButton.Get(); }
    ExpandData* GetExpandData() const { return _expandData; }

    void Initialize(LaptopExpandUIManager& manager, ExpandData& expandData);
    void InitializeRefresh();
    void RefreshUnlockButton(float currency);
    void OnClickUnlockButton();

    void OnDestroy() override;

private:
    engine::Ref<LaptopExpandUIManager> _uiManager;
    ExpandData* _expandData = nullptr;
    bool _isSubToCurrencyChange = false;
    engine::ListenerId _currencySubscription = 0;
};

// The menu-unlock page: every menu but the catalogue's first (the one the restaurant opens with).
class LaptopProductsUnlockUIManager : public engine::Component {
public:
    std::string uiElementPrefab;
    engine::Ref<engine::SceneObject> uiElementsParent;

    const std::vector<engine::Ref<LaptopProductsUnlockUIElement>>& UIElements() const { return _uiElements; }
    void Initialize(LaptopUIManager& uiManager);
    void Hide();

private:
    engine::Ref<LaptopUIManager> _uiManager;
    std::vector<engine::Ref<LaptopProductsUnlockUIElement>> _uiElements;
};

// The expansions page, in catalogue order.
class LaptopExpandUIManager : public engine::Component {
public:
    std::string uiElementPrefab;
    engine::Ref<engine::SceneObject> uiElementsParent;

    const std::vector<engine::Ref<LaptopExpandUIElement>>& UIElements() const { return _uiElements; }
    void Initialize(LaptopUIManager& uiManager);
    // Fills every row again, after an unlock that may lift other rows' requirements.
    void InitializeRefresh();
    void Hide();

private:
    engine::Ref<LaptopUIManager> _uiManager;
    std::vector<engine::Ref<LaptopExpandUIElement>> _uiElements;
};

}  // namespace game
