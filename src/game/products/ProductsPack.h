#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace game {

class ProductObject;

// A delivered pack of products with two lids.
class ProductsPack : public engine::Component {
public:
    engine::Ref<engine::SceneObject> leftPackCover;
    engine::Ref<engine::SceneObject> rightPackCover;

    // The products inside: switched-on ProductObjects below the pack, counted once and cached. Works on
    // a template built for inspection too (the laptop pages and the pack price ask it that way).
    int ProductCount();
    bool IsOpened() const { return _isOpened; }
    bool IsHaveProduct() const;
    const std::vector<engine::Ref<ProductObject>>& Products() const { return _products; }
    // The last product still in the pack, or null.
    ProductObject* GetLastProduct() const;
    void RemoveTargetProduct(ProductObject& product);
    // Swing both lids open (half a turn about their own x axis) or back shut, over kLidDuration.
    void OpenThePack();
    void CloseThePack();

    static constexpr float kLidDuration = 0.5f;

    void OnCreate() override;

private:
    void TurnLids(bool open);

    int _productCount = -1;
    std::vector<engine::Ref<ProductObject>> _products;
    bool _isOpened = false;
    engine::Vec3 _defaultEulerAnglesForLeftPackCover{0.0f};
    engine::Vec3 _defaultEulerAnglesForRightPackCover{0.0f};
};

}  // namespace game
