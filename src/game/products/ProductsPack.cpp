/*
 * Keeps the list of products still in the pack and swings its two lids. OnCreate has to run first,
 * since it gathers that list and records the lids' shut angles, from which each swing is worked
 * out. ProductCount does not use the list: it searches the tree itself, so it also answers before
 * OnCreate has run.
 */
#include "game/products/ProductsPack.h"

#include "engine/tween/TweenManager.h"
#include "game/products/ProductObject.h"

namespace game {
namespace {

// Switched on from the pack down: what "active" means for a tree that is built but not in play.
bool SwitchedOnBelow(const engine::SceneObject& object, const engine::SceneObject& root) {
    // Climbs from the product to the pack and stops there, so a pack under a switched-off parent
    // still counts its products, while a product inside a switched-off group does not count.
    for (const engine::SceneObject* o = &object; o; o = o->Parent()) {
        if (!o->IsActiveSelf()) return false;
        if (o == &root) return true;
    }
    return true;
}

}  // namespace

int ProductsPack::ProductCount() {
    // Only a count above zero is kept; -1 or 0 leads to a new search. A kept count ignores later
    // removals: a pack of 6 still answers 6 after two are taken.
    if (_productCount > 0) return _productCount;
    int count = 0;
    for (ProductObject* product : Owner().FindAllInChildren<ProductObject>(true))
        if (SwitchedOnBelow(product->Owner(), Owner())) ++count;
    _productCount = count;
    return _productCount;
}

void ProductsPack::OnCreate() {
    _products.clear();
    for (ProductObject* product : Owner().FindAllInChildren<ProductObject>(false))
        _products.emplace_back(product);
    if (auto* left = leftPackCover.Get())
        _defaultEulerAnglesForLeftPackCover = left->GetTransform().LocalEulerAngles();
    if (auto* right = rightPackCover.Get())
        _defaultEulerAnglesForRightPackCover = right->GetTransform().LocalEulerAngles();
}

bool ProductsPack::IsHaveProduct() const {
    return !_products.empty();
}

ProductObject* ProductsPack::GetLastProduct() const {
    return _products.empty() ? nullptr : _products.back().Get();
}

void ProductsPack::RemoveTargetProduct(ProductObject& product) {
    // Matches the object itself, not its ID, so other products of the same kind stay; one that is
    // not in the list changes nothing.
    std::erase_if(_products, [&](const engine::Ref<ProductObject>& p) { return p.Is(&product); });
}

void ProductsPack::OpenThePack() {
    _isOpened = true;
    TurnLids(true);
}

void ProductsPack::CloseThePack() {
    _isOpened = false;
    TurnLids(false);
}

void ProductsPack::TurnLids(bool open) {
    const engine::Vec3 turn = open ? engine::Vec3(180.0f, 0.0f, 0.0f) : engine::Vec3(0.0f);
    auto swing = [&](engine::SceneObject* lid, const engine::Vec3& closed) {
        if (!lid) return;
        // Ends a swing still under way, so opening and shutting in quick succession do not pull
        // the lid two ways.
        engine::Tweens().Kill(&lid->GetTransform());
        // The target starts from the recorded shut angles, not the present ones, so repeated calls
        // never add up: a lid shut at (0, 90, 0) opens to (180, 90, 0) each time.
        engine::Tweens().LocalRotate(lid->GetTransform(), closed + turn, kLidDuration);
    };
    swing(leftPackCover.Get(), _defaultEulerAnglesForLeftPackCover);
    swing(rightPackCover.Get(), _defaultEulerAnglesForRightPackCover);
}

}  // namespace game
