/*
 * Builds, fills and refreshes the rows of the products and furniture pages. A page's Initialize
 * makes its rows on the first showing and keeps references to them; later showings refill those
 * same rows, so locks and prices follow the game's progress. A row holds its own count and hands
 * it, with its record, to its page, which forwards both to LaptopUIManager, where the cart lives.
 * Rows therefore need their Initialize before their buttons do anything useful.
 */
#include "game/laptop/LaptopShopPages.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/FloatExtensions.h"
#include "game/core/FurnitureData.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/ProductData.h"
#include "game/laptop/LaptopPageRows.h"
#include "game/laptop/LaptopUIManager.h"
#include "game/products/ProductsPack.h"

namespace game {
namespace {

using namespace laptoprows;

// Reads the number of items from the pack's template. The result is 0 when there is no current
// engine, no pack prefab or no ProductsPack on the template, and the row then shows "x0" and a
// total of zero.
int ProductsPerPack(const ProductData& product) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    engine::SceneObject* pack =
        engine && !product.PackPrefab.empty() ? engine->InspectTemplate(product.PackPrefab) : nullptr;
    ProductsPack* productsPack = pack ? pack->Get<ProductsPack>() : nullptr;
    return productsPack ? productsPack->ProductCount() : 0;
}

}  // namespace

// A product with no requirement records is never locked, whatever IsAvailable says. Initialize
// relies on this when it takes the first requirement for the unlock text: locked implies that the
// list is not empty.
bool LaptopProductShopUIElement::IsLocked() const {
    return _productData && !_productData->AnyRequirementOrderDatas.empty() && !_productData->IsAvailable();
}

void LaptopProductShopUIElement::Initialize(LaptopProductShopUIManager& manager, ProductData& productData) {
    _uiManager = &manager;
    _productData = &productData;
    if (engine::ui::Image* icon = productIconImage.Get(); icon && productIconOf) {
        const engine::ui::Sprite sprite = productIconOf(productData);
        // A sprite without a texture is ignored, so the template's icon stays. The colour is set
        // to white along with the sprite, because any tint from the template would colour the
        // picture.
        if (sprite.HasTexture()) {
            icon->sprite = sprite;
            icon->color = engine::Color(1, 1, 1, 1);
        }
    }
    SetText(productNameText, productData.DisplayName);
    SetText(productCountText, "x" + std::to_string(ProductsPerPack(productData)));
    SetText(productUnitPriceText, Dollars(productData.SellPrice()));
    // Uses the row's present count, which Initialize does not reset, so reopening the page keeps
    // the number chosen before.
    RefreshPriceAndCountTexts();
    const bool locked = IsLocked();
    Show(ObjectOf(requirementLevelText), locked);
    if (locked)
        SetText(requirementLevelText,
                "Unlock " + productData.AnyRequirementOrderDatas.front()->UnlockDisplayName);
    Show(requirementsPanel, locked);
    Show(defaultPanel, !locked);
}

void LaptopProductShopUIElement::InitializeRefresh() {
    if (LaptopProductShopUIManager* manager = _uiManager.Get(); manager && _productData)
        Initialize(*manager, *_productData);
}

void LaptopProductShopUIElement::RefreshPriceAndCountTexts() {
    SetText(countText, std::to_string(_count));
    const int perPack = _productData ? ProductsPerPack(*_productData) : 0;
    // BuyPrice is per item while the count is in packs. With a BuyPrice of 2, 12 items in a pack
    // and a count of 3, the text shows the price of 36 items, 72.
    SetText(priceText,
            Dollars(_productData ? _productData->BuyPrice * static_cast<float>(_count * perPack) : 0.0f));
}

void LaptopProductShopUIElement::OnClickCountIncreaseButton() {
    ++_count;
    RefreshPriceAndCountTexts();
}

void LaptopProductShopUIElement::OnClickCountDecreaseButton() {
    // The count stops at 0, and adding 0 to the cart puts nothing in it.
    _count = std::max(0, _count - 1);
    RefreshPriceAndCountTexts();
}

void LaptopProductShopUIElement::OnClickAddToCartButton() {
    if (LaptopProductShopUIManager* manager = _uiManager.Get(); manager && _productData)
        manager->AddProductDataToCart(*_productData, _count);
}

void LaptopFurnitureShopUIElement::Initialize(LaptopFurnitureShopUIManager& manager,
                                              FurnitureData& furnitureData) {
    _uiManager = &manager;
    _furnitureData = &furnitureData;
    if (engine::ui::Image* icon = furnitureIconImage.Get(); icon && furnitureIconOf) {
        const engine::ui::Sprite sprite = furnitureIconOf(furnitureData);
        if (sprite.HasTexture()) {
            icon->sprite = sprite;
            icon->color = engine::Color(1, 1, 1, 1);
        }
    }
    SetText(furnitureNameText, furnitureData.DisplayName);
    SetText(furnitureDescriptionText, furnitureData.DisplayDescription);
    const bool levelLocked = furnitureData.IsLevelLocked(DataManager::CurrentLevelIndex());
    SetText(requirementLevelText, "Reach Level " + std::to_string(furnitureData.DisplayedRequirementLevel()));
    Show(ObjectOf(requirementLevelText), levelLocked);
    // The level and the requirement are separate locks with a label each, so both labels can show
    // at once. Either one is enough to swap the default panel for the requirements panel.
    const bool expandLocked = furnitureData.IsRequirementLocked();
    if (expandLocked) SetText(requirementExpandText, furnitureData.RequirementLockLabel());
    Show(ObjectOf(requirementExpandText), expandLocked);
    Show(requirementsPanel, levelLocked || expandLocked);
    Show(defaultPanel, !(levelLocked || expandLocked));
    RefreshPriceAndCountTexts();
}

void LaptopFurnitureShopUIElement::InitializeRefresh() {
    if (LaptopFurnitureShopUIManager* manager = _uiManager.Get(); manager && _furnitureData)
        Initialize(*manager, *_furnitureData);
}

// Furniture is priced by the piece, with no pack size involved: a count of 3 at a BuyPrice of 150
// shows 450.
void LaptopFurnitureShopUIElement::RefreshPriceAndCountTexts() {
    SetText(countText, std::to_string(_count));
    SetText(priceText,
            Dollars(_furnitureData ? _furnitureData->BuyPrice * static_cast<float>(_count) : 0.0f));
}

void LaptopFurnitureShopUIElement::OnClickCountIncreaseButton() {
    ++_count;
    RefreshPriceAndCountTexts();
}

void LaptopFurnitureShopUIElement::OnClickCountDecreaseButton() {
    _count = std::max(0, _count - 1);
    RefreshPriceAndCountTexts();
}

void LaptopFurnitureShopUIElement::OnClickAddToCartButton() {
    if (LaptopFurnitureShopUIManager* manager = _uiManager.Get(); manager && _furnitureData)
        manager->AddFurnitureDataToCart(*_furnitureData, _count);
}

void LaptopProductShopUIManager::Initialize(LaptopUIManager& uiManager) {
    _uiManager = &uiManager;
    Owner().SetActive(true);
    GlobalScriptableObjectsManager* catalogue = GlobalScriptableObjectsManager::Instance();
    if (!catalogue) return;
    engine::SceneObject* parent = uiElementsParent ? uiElementsParent.Get() : &Owner();
    // No stored rows means that this is the first showing; the rows are built once and reused
    // after that.
    if (_uiElements.empty()) {
        std::vector<ProductData*> sorted = catalogue->ProductDatas;
        // The sort is stable, so catalogue order holds within the available products and within
        // the rest. If B and D are available and A and C are not, A, B, C, D becomes B, D, A, C.
        std::stable_sort(sorted.begin(), sorted.end(), [](const ProductData* a, const ProductData* b) {
            return a->IsAvailable() && !b->IsAvailable();
        });
        for (ProductData* product : sorted) {
            if (!product) continue;
            auto* row = BuildRow<LaptopProductShopUIElement>(uiElementPrefab, *parent, Owner().Name());
            // The rows share one template, so a failure ends the build instead of logging the same
            // error for each product.
            if (!row) return;
            // Has to run while the row still carries its template's name, because the first word
            // of that name is what identifies the buttons to rename.
            NameAfter(row->Owner(), product->ID);
            row->Initialize(*this, *product);
            _uiElements.emplace_back(row);
        }
        return;
    }
    std::vector<LaptopProductShopUIElement*> rows;
    for (const auto& ref : _uiElements)
        if (ref) rows.push_back(ref.Get());
    // Availability may have changed since the rows were built, so the order is worked out again,
    // by the same rule as in the first build.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LaptopProductShopUIElement* a, const LaptopProductShopUIElement* b) {
                         return a->GetProductData()->IsAvailable() && !b->GetProductData()->IsAvailable();
                     });
    // Moving the rows to the end one after another, in sorted order, leaves them under their
    // parent in exactly that order. Stopping halfway would leave the remaining rows in front of
    // the moved ones.
    for (LaptopProductShopUIElement* row : rows) {
        row->InitializeRefresh();
        MoveToEnd(row->Owner());
    }
}

void LaptopProductShopUIManager::Hide() {
    Owner().SetActive(false);
}

void LaptopProductShopUIManager::AddProductDataToCart(ProductData& productData, int count) {
    if (LaptopUIManager* ui = _uiManager.Get()) ui->AddProductDataToCart(productData, count);
}

void LaptopFurnitureShopUIManager::Initialize(LaptopUIManager& uiManager) {
    _uiManager = &uiManager;
    Owner().SetActive(true);
    GlobalScriptableObjectsManager* catalogue = GlobalScriptableObjectsManager::Instance();
    if (!catalogue) return;
    engine::SceneObject* parent = uiElementsParent ? uiElementsParent.Get() : &Owner();
    if (_uiElements.empty()) {
        for (FurnitureData* furniture : catalogue->FurnitureDatas) {
            if (!furniture) continue;
            auto* row = BuildRow<LaptopFurnitureShopUIElement>(uiElementPrefab, *parent, Owner().Name());
            if (!row) return;
            NameAfter(row->Owner(), furniture->ID);
            row->Initialize(*this, *furniture);
            _uiElements.emplace_back(row);
        }
        return;
    }
    // Furniture rows keep the catalogue order they were built in, so only their contents and locks
    // are refilled.
    for (const auto& ref : _uiElements)
        if (LaptopFurnitureShopUIElement* row = ref.Get()) row->InitializeRefresh();
}

void LaptopFurnitureShopUIManager::Hide() {
    Owner().SetActive(false);
}

void LaptopFurnitureShopUIManager::AddFurnitureDataToCart(FurnitureData& furnitureData, int count) {
    if (LaptopUIManager* ui = _uiManager.Get()) ui->AddFurnitureDataToCart(furnitureData, count);
}

}  // namespace game
