/*
 * Links the pack in hand with the shelf aimed at and moves products from one to the other. Changes
 * of pack or shelf, and each product moved, are passed to the pack panel, which reads its state
 * back from here. That is why the references are stored before the panel is called.
 */
#include "game/products/PlayerProductsPackManager.h"

#include "engine/core/SceneObject.h"
#include "game/core/GameManager.h"
#include "game/products/ProductObject.h"
#include "game/products/ProductsPack.h"
#include "game/products/ProductsPackUIManager.h"
#include "game/products/ProductsShelf.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

ProductsPackUIManager* PackPanel() {
    UIManager* ui = UIManager::ExistingInstance();
    return ui ? ui->ProductsPackUIManager.Get() : nullptr;
}

}  // namespace

void PlayerProductsPackManager::Initialize(ProductsPack* pack) {
    _productsPack = pack;
    if (ProductsPackUIManager* panel = PackPanel()) panel->Initialize(this, pack);
}

void PlayerProductsPackManager::SetCurrentShelf(ProductsShelf* shelf) {
    // Reporting the same shelf again costs no redraw of the panel.
    if (_productsShelf.Get() == shelf) return;
    _productsShelf = shelf;
    if (ProductsPackUIManager* panel = PackPanel())
        if (_productsPack) panel->RefreshButtons();
}

bool PlayerProductsPackManager::IsCurrentShelfHaveAvailablePosition() const {
    const ProductsPack* pack = _productsPack.Get();
    const ProductsShelf* shelf = _productsShelf.Get();
    if (!pack || !shelf || !pack->IsHaveProduct()) return false;
    // The last product is tested because it is the one the next press moves, and whether it fits
    // depends on its own width and depth.
    const ProductObject* last = pack->GetLastProduct();
    return last && shelf->FindSlot(*last).available;
}

bool PlayerProductsPackManager::ArrangeProductsToTheShelf() {
    ProductsPack* pack = _productsPack.Get();
    ProductsShelf* shelf = _productsShelf.Get();
    if (!pack || !shelf || !pack->IsHaveProduct()) return false;
    ProductObject* product = pack->GetLastProduct();
    // The shelf must accept the product before the pack gives it up, so a refused product stays in
    // the pack, with no sound and no redraw.
    if (!product || !shelf->TryToAddAProduct(*product)) return false;
    pack->RemoveTargetProduct(*product);
    if (GameManager* manager = GameManager::ExistingInstance())
        if (AudioManager* audio = manager->audioManager.Get()) audio->PlayPopAudio();
    if (ProductsPackUIManager* panel = PackPanel()) panel->RefreshButtons();
    return true;
}

}  // namespace game
