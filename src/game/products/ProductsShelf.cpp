/*
 * Keeps the products on one shelf, with their places, and stores their IDs under a key made from
 * the shelf's own id. The products and their positions are two lists matched by index, so each
 * insertion or removal must change both. Loading recreates the saved products and adds them
 * through the same slot search as products placed in play. Until loading ends, additions are put
 * straight in place and not saved; afterwards they fly in and the shelf is saved on each change.
 */
#include "game/products/ProductsShelf.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/SaveRecords.h"
#include "game/core/SavedKeys.h"
#include "game/products/ProductObject.h"

namespace game {

std::string ProductsShelf::SaveKey() const {
    return _id + SavedKeys::SaveSuffix;
}

engine::Vec3 ProductsShelf::FirstPoint() const {
    const engine::SceneObject* point = firstProductPoint.Get();
    return point ? point->GetTransform().LocalPosition() : engine::Vec3(0.0f);
}

engine::Vec3 ProductsShelf::LastPoint() const {
    const engine::SceneObject* point = lastProductPoint.Get();
    // Without a last point the span shrinks to the first point.
    return point ? point->GetTransform().LocalPosition() : FirstPoint();
}

engine::Quat ProductsShelf::ProductRotation() const {
    const engine::SceneObject* point = firstProductPoint.Get();
    return point ? point->GetTransform().LocalRotation() : engine::Quat(1, 0, 0, 0);
}

void ProductsShelf::Initialize(const std::string& id) {
    // The id has to be set before loading, because the save key is built from it.
    _id = id;
    Load();
}

void ProductsShelf::Load() {
    const std::string text = engine::Prefs().GetString(SaveKey(), "");
    std::optional<ShelfSave> save = ParseShelfSave(text, SaveKey());
    GlobalScriptableObjectsManager* catalogue = GlobalScriptableObjectsManager::Instance();
    int leftOff = 0;
    if (save) {
        for (const std::string& productId : save->ProductIDs) {
            ProductData* data = catalogue ? catalogue->FindProductData(productId) : nullptr;
            // The unknown ID stays in the stored text until the next save, which writes only the
            // products actually on the shelf.
            if (!data) continue;  // no longer in the catalogue
            // Made at the first point, under the shelf's parent: a product that does not fit stays there.
            const engine::Vec3 at = GetTransform().TransformPoint(FirstPoint());
            engine::SceneObject* copy = engine::Instantiate(data->Prefab, Owner().Parent(), at);
            ProductObject* product = copy ? copy->Get<ProductObject>() : nullptr;
            if (!product) {
                engine::Log::Error("Product template \"" + data->Prefab + "\" of " + data->ID +
                                       " has no ProductObject; it is skipped",
                                   _id);
                // Removed at once, so the useless copy does not remain in the scene.
                if (copy) engine::DestroyNow(copy);
                continue;
            }
            // Slots are searched again in saved order, since only IDs are stored. A product left
            // off is not in the list, so the next save no longer names it.
            if (!TryToAddAProduct(*product)) ++leftOff;
        }
    }
    if (leftOff > 0)
        engine::Log::Warning(
            _id + ": " + std::to_string(leftOff) + " saved products do not fit on the shelf and stay off it",
            Name());
    // Set last, because a save made during the loop would replace the stored list with a
    // half-filled one.
    _isLoaded = true;
}

std::vector<std::string> ProductsShelf::ProductIDs() const {
    std::vector<std::string> ids;
    // Products destroyed elsewhere are skipped; the rest keep their list order, which is the order
    // they are added in on the next load.
    for (const auto& product : _products)
        if (product) ids.push_back(product->ID());
    return ids;
}

void ProductsShelf::Save() const {
    ShelfSave save;
    save.ProductIDs = ProductIDs();
    engine::Prefs().SetString(SaveKey(), ToSaveText(save));
}

ShelfSlot ProductsShelf::FindSlot(const ProductObject& product) const {
    std::vector<float> widths;
    widths.reserve(_products.size());
    // Each entry gives one width, even when its product is gone, so the widths keep the same
    // indices as the positions. A missing product counts as being as wide as the new one.
    for (const auto& p : _products) widths.push_back(p ? p->OffsetOnShelf().x : product.OffsetOnShelf().x);
    return FindShelfSlot(_productPositions, widths, product.OffsetOnShelf().x, product.OffsetOnShelf().z,
                         FirstPoint(), LastPoint());
}

bool ProductsShelf::IsHaveAvailablePosition(const ProductObject& product, engine::Vec3& nextProductPosition,
                                            int& index) const {
    const ShelfSlot slot = FindSlot(product);
    nextProductPosition = slot.position;
    index = slot.index;
    return slot.available;
}

bool ProductsShelf::TryToAddAProduct(ProductObject& product) {
    const ShelfSlot slot = FindSlot(product);
    if (slot.available) AddAProduct(product, slot.position, slot.index);
    return slot.available;
}

void ProductsShelf::AddAProduct(ProductObject& product, const engine::Vec3& targetPosition, int index) {
    // Keeps the insertion inside the list. With three products, an index of 5 becomes 3, and so
    // does -1, which turns into a huge number when converted to an unsigned type.
    const auto at = static_cast<std::ptrdiff_t>(std::clamp<std::size_t>(index, 0, _products.size()));
    _products.insert(_products.begin() + at, engine::Ref<ProductObject>(&product));
    _productPositions.insert(_productPositions.begin() + at, targetPosition);

    engine::Transform& transform = product.GetTransform();
    // Ends any earlier flight, which would otherwise go on pulling the product towards its old
    // target.
    engine::Tweens().Kill(&transform);
    // Becomes a child of the shelf before it is placed, because the target position and rotation
    // are local to the shelf.
    product.Owner().SetParent(&Owner(), true);
    if (!_isLoaded) {
        // Restocking at start-up: the products are simply there.
        transform.SetLocalPosition(targetPosition);
        transform.SetLocalRotation(ProductRotation());
        return;
    }
    engine::Tweens().LocalJump(transform, targetPosition, productJumpPower, 1, productFlightDuration);
    engine::Tweens().LocalRotate(transform, ProductRotation(), productFlightDuration);
    // Saved as the flight starts, so a product still in the air is already on record.
    Save();
}

bool ProductsShelf::IsHaveTargetProduct(const ProductData& data) const {
    return std::any_of(_products.begin(), _products.end(),
                       [&](const engine::Ref<ProductObject>& p) { return p && p->ID() == data.ID; });
}

void ProductsShelf::RemoveAProduct(ProductTypes type, bool destroy) {
    // Runs from the end, so the latest entry of that type in the list goes first; an empty list
    // ends the loop at once.
    for (std::size_t i = _products.size(); i-- > 0;) {
        ProductObject* product = _products[i].Get();
        // The record is tested as well because Type() answers Burgers without one, and such a
        // product would then match a request for burgers.
        if (product && product->data && product->Type() == type) {
            RemoveTargetProduct(*product, destroy);
            return;
        }
    }
}

void ProductsShelf::RemoveTargetProduct(ProductObject& product, bool destroy) {
    for (std::size_t i = 0; i < _products.size(); ++i) {
        if (!_products[i].Is(&product)) continue;
        // Both lists lose the same index, or each later product would be paired with its
        // neighbour's place. The remaining products do not move up.
        _products.erase(_products.begin() + static_cast<std::ptrdiff_t>(i));
        _productPositions.erase(_productPositions.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    // Reached even when the product was not on this shelf. When it is not destroyed, it remains a
    // child of whatever parent it had, and the caller has to move it on.
    if (destroy) engine::Destroy(&product.Owner());
    Save();
}

}  // namespace game
