/*
 * Works out which buttons and hints of the pack panel show, from the lids, the pack's contents and
 * the shelf aimed at. Initialize stores the manager and the pack, and RefreshButtons then derives
 * the whole state afresh, so it can be called after any change. The open and close buttons act on
 * the pack and refresh; the arrange button goes through the manager.
 */
#include "game/products/ProductsPackUIManager.h"

#include "engine/core/SceneObject.h"
#include "game/products/PlayerProductsPackManager.h"
#include "game/products/ProductsPack.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    // Sets the switch only when it differs, so frequent refreshes do not touch objects already in
    // the right state.
    if (engine::SceneObject* o = object.Get())
        if (o->IsActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace

void ProductsPackUIManager::Initialize(PlayerProductsPackManager* manager, ProductsPack* pack) {
    _productsPackManager = manager;
    _productsPack = pack;
    // The null pack is already stored by now, so later clicks find no pack and do nothing to one.
    if (!pack) {
        Show(arrangeProductsInfoObject, false);
        Show(outOffProductInfoObject, false);
        Show(shelfFullInfoObject, false);
        Show(productsPackPanel, false);
        return;
    }
    Show(productsPackPanel, true);
    RefreshButtons();
}

void ProductsPackUIManager::RefreshButtons() {
    ProductsPack* pack = _productsPack.Get();
    if (!pack) {
        Show(arrangeProductsInfoObject, false);
        Show(outOffProductInfoObject, false);
        Show(shelfFullInfoObject, false);
        return;
    }
    const PlayerProductsPackManager* manager = _productsPackManager.Get();
    const bool shelf = manager && manager->IsLookingToAProductShelf();
    const bool hasProduct = pack->IsHaveProduct();
    Show(buttonOpenThePack, !pack->IsOpened());
    Show(buttonCloseThePack, pack->IsOpened());
    Show(buttonPutProductToShelf, pack->IsOpened() && hasProduct && shelf);
    // Shelf can be true only with a manager, so testing it first also guards the call through the
    // pointer.
    const bool full = shelf && hasProduct && !manager->IsCurrentShelfHaveAvailablePosition();
    Show(shelfFullInfoObject, full);
    const bool arrange = !full && hasProduct;
    Show(arrangeProductsInfoObject, arrange);
    // Exactly one of the three hints is on: full when the aimed shelf has no room for the next
    // product, arrange when products remain otherwise, and this one when the pack is empty.
    Show(outOffProductInfoObject, !full && !arrange);
}

void ProductsPackUIManager::OnClickOpenThePackButton() {
    if (ProductsPack* pack = _productsPack.Get()) pack->OpenThePack();
    RefreshButtons();
}

void ProductsPackUIManager::OnClickCloseThePackButton() {
    if (ProductsPack* pack = _productsPack.Get()) pack->CloseThePack();
    RefreshButtons();
}

void ProductsPackUIManager::OnClickArrangeButton() {
    // No refresh is needed here: the manager redraws the panel when a product moves, and a refusal
    // changes nothing.
    if (_productsPackManager && _productsPack) _productsPackManager->ArrangeProductsToTheShelf();
}

}  // namespace game
