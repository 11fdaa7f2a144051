#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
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
class ProductData;
class FurnitureData;

class LaptopProductShopUIManager;
class LaptopFurnitureShopUIManager;

// One product on the products page: a pack's content and price, a count to order and the add button;
// while none of its menus is unlocked, the menu to unlock instead.
class LaptopProductShopUIElement : public engine::Component {
public:
    engine::Ref<engine::ui::Image> productIconImage;
    engine::Ref<engine::ui::Text> productNameText;
    engine::Ref<engine::ui::Text> productCountText;
    engine::Ref<engine::ui::Text> productUnitPriceText;
    engine::Ref<engine::ui::Text> countText;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Button> addToCartButton;
    engine::Ref<engine::SceneObject> requirementsPanel;
    engine::Ref<engine::ui::Text> requirementLevelText;
    engine::Ref<engine::SceneObject> defaultPanel;
    // The product's picture (scene configuration); none leaves the icon as the template made it.
    std::function<engine::ui::Sprite(const ProductData&)> productIconOf;

    engine::ui::Button* AddToCartButton() const { return addToCartButton.Get(); }
    ProductData* GetProductData() const { return _productData; }
    int Count() const { return _count; }
    bool IsLocked() const;

    void Initialize(LaptopProductShopUIManager& manager, ProductData& productData);
    void InitializeRefresh();
    void RefreshPriceAndCountTexts();
    void OnClickCountIncreaseButton();
    void OnClickCountDecreaseButton();
    void OnClickAddToCartButton();

private:
    engine::Ref<LaptopProductShopUIManager> _uiManager;
    ProductData* _productData = nullptr;
    int _count = 1;
};

// One furniture kind on the furniture page; a level or an expansion may be needed first.
class LaptopFurnitureShopUIElement : public engine::Component {
public:
    engine::Ref<engine::ui::Image> furnitureIconImage;
    engine::Ref<engine::ui::Text> furnitureNameText;
    engine::Ref<engine::ui::Text> furnitureDescriptionText;
    engine::Ref<engine::ui::Text> countText;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::SceneObject> requirementsPanel;
    engine::Ref<engine::ui::Text> requirementLevelText;
    engine::Ref<engine::ui::Text> requirementExpandText;
    engine::Ref<engine::SceneObject> defaultPanel;
    // The furniture's picture (scene configuration); none leaves the icon as the template made it.
    std::function<engine::ui::Sprite(const FurnitureData&)> furnitureIconOf;

    FurnitureData* GetFurnitureData() const { return _furnitureData; }
    int Count() const { return _count; }

    void Initialize(LaptopFurnitureShopUIManager& manager, FurnitureData& furnitureData);
    void InitializeRefresh();
    void RefreshPriceAndCountTexts();
    void OnClickCountIncreaseButton();
    void OnClickCountDecreaseButton();
    void OnClickAddToCartButton();

private:
    engine::Ref<LaptopFurnitureShopUIManager> _uiManager;
    FurnitureData* _furnitureData = nullptr;
    int _count = 1;
};

// The products page: available products first, rows built on the first showing and refilled after.
class LaptopProductShopUIManager : public engine::Component {
public:
    std::string uiElementPrefab;
    engine::Ref<engine::SceneObject> uiElementsParent;

    const std::vector<engine::Ref<LaptopProductShopUIElement>>& UIElements() const { return _uiElements; }
    void Initialize(LaptopUIManager& uiManager);
    void Hide();
    void AddProductDataToCart(ProductData& productData, int count);

private:
    engine::Ref<LaptopUIManager> _uiManager;
    std::vector<engine::Ref<LaptopProductShopUIElement>> _uiElements;
};

// The furniture page, in catalogue order.
class LaptopFurnitureShopUIManager : public engine::Component {
public:
    std::string uiElementPrefab;
    engine::Ref<engine::SceneObject> uiElementsParent;

    const std::vector<engine::Ref<LaptopFurnitureShopUIElement>>& UIElements() const { return _uiElements; }
    void Initialize(LaptopUIManager& uiManager);
    void Hide();
    void AddFurnitureDataToCart(FurnitureData& furnitureData, int count);

private:
    engine::Ref<LaptopUIManager> _uiManager;
    std::vector<engine::Ref<LaptopFurnitureShopUIElement>> _uiElements;
};

}  // namespace game
