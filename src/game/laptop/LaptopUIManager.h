/*
 * Declares the laptop's shop screen, which owns the cart and the switching between pages. Show
 * must be given the laptop before anything can be bought, as orders go through it. The cart
 * methods work on two lists of record pointers, and the displayed total, contents and buy button
 * are derived from those lists on each refresh.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class Laptop;
class LaptopProductShopUIManager;
class LaptopFurnitureShopUIManager;
class LaptopProductsUnlockUIManager;
class LaptopExpandUIManager;
class LaptopTopCategoryButton;
class LaptopSideCategoryButton;
class ProductData;
class FurnitureData;

// The laptop's shop screen: panels of pages chosen by category tabs, and the cart that the pages fill
// and the buy-all button pays for. Every opening empties the cart; closing leaves it.
class LaptopUIManager : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> groupRectTransform;  // the whole screen; slides in and out
    engine::Vec2 initialGroupPosition{0.0f, -1400.0f};          // hidden
    engine::Vec2 targetGroupPosition{0.0f, 0.0f};               // shown
    // Its click is raised on every Show, which decides the page that opens first.
    engine::Ref<LaptopSideCategoryButton> initialSideCategoryButton;
    engine::Ref<engine::ui::Text> cartTotalPriceText;
    // Shows the same total as cartTotalPriceText, but turns red when the cart costs more than the
    // player has.
    engine::Ref<engine::ui::Text> cartTotalPriceInnerText;
    engine::Ref<engine::ui::Text> cartContentText;  // one line per record in the cart
    engine::Ref<engine::ui::Button> buyAllCartButton;
    engine::Ref<engine::SceneObject> shopPanel;
    engine::Ref<engine::SceneObject> upgradePanel;

    // Whether the group's object is active, which can still be true after Hide has cleared
    // IsShown.
    bool IsOpen() const;
    // Shown and not sliding out.
    bool IsShown() const { return _shown; }
    // Gives direct write access to the list. After changing it, call RefreshCartUI, or the total,
    // the contents and the buy button keep showing the old cart.
    std::vector<ProductData*>& ProductDatasOnCart() { return _productDatasOnCart; }
    const std::vector<FurnitureData*>& FurnitureDatasOnCart() const { return _furnitureDatasOnCart; }
    engine::ui::Button* BuyAllCartButton() const { return buyAllCartButton.Get(); }
    LaptopProductShopUIManager* ProductShop() const { return _productShopUIManager.Get(); }
    LaptopFurnitureShopUIManager* FurnitureShop() const { return _furnitureShopUIManager.Get(); }
    LaptopProductsUnlockUIManager* ProductsUnlock() const { return _productsUnlockUIManager.Get(); }
    LaptopExpandUIManager* ExpandPage() const { return _laptopExpandUIManager.Get(); }
    const std::vector<engine::Ref<LaptopTopCategoryButton>>& TopCategoryButtons() const {
        return _topCategoryButtons;
    }
    const std::vector<engine::Ref<LaptopSideCategoryButton>>& SideCategoryButtons() const {
        return _sideCategoryButtons;
    }

    void OnCreate() override;
    void OnDestroy() override;

    void Show(Laptop& laptop);
    void Hide();
    void ShowProductShopUI();
    void ShowFurnitureShopUI();
    void ShowProductsUnlockUI();
    void ShowExpandUI();
    void ShowShopPanel();
    void ShowUpgradePanel();
    void ReleaseAllTopCategoryButtons();
    void ReleaseAllSideCategoryButtons();
    void AddProductDataToCart(ProductData& productData, int count);
    void AddFurnitureDataToCart(FurnitureData& furnitureData, int count);
    void ResetCart();
    void BuyAllCart();
    float GetCartTotalPrice() const;
    void RefreshCartUI();
    // Takes the currency as an argument so that the currency event can pass its new value straight
    // in.
    void RefreshBuyAllCartButton(float currency);
    void DisableAllTopAndSideCategoryButtons();
    void EnableAllTopAndSideCategoryButtons();
    void EnableTargetIndexSideCategoryButton(int index);
    void HideAllSideCategoryButtons();

private:
    // Set by Show; Hide releases the player through it and BuyAllCart orders through it.
    engine::Ref<Laptop> _laptop;
    engine::Ref<LaptopProductShopUIManager> _productShopUIManager;
    engine::Ref<LaptopFurnitureShopUIManager> _furnitureShopUIManager;
    engine::Ref<LaptopProductsUnlockUIManager> _productsUnlockUIManager;
    engine::Ref<LaptopExpandUIManager> _laptopExpandUIManager;
    std::vector<engine::Ref<LaptopTopCategoryButton>> _topCategoryButtons;
    std::vector<engine::Ref<LaptopSideCategoryButton>> _sideCategoryButtons;
    // One pointer per pack, so repeats carry the quantity. The records are not owned here and must
    // outlive their stay in the cart.
    std::vector<ProductData*> _productDatasOnCart;
    std::vector<FurnitureData*> _furnitureDatasOnCart;
    // True while _currencySubscription holds a live listener; it keeps Show from subscribing twice
    // and tells OnDestroy whether there is one to remove.
    bool _isSubToCurrencyChange = false;
    bool _shown = false;
    engine::ListenerId _currencySubscription = 0;
};

}  // namespace game
