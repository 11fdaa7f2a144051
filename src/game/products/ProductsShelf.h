#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/core/InteractableObject.h"
#include "game/core/ProductData.h"
#include "game/products/ShelfLayout.h"

namespace engine {
class SceneObject;
}

namespace game {

class ProductObject;

// A shelf board: lays products out in rows between its two marker points, refuses one when the rows
// are full, and saves the IDs of what it holds on every change so the next run restocks it.
class ProductsShelf : public InteractableObject {
public:
    engine::Ref<engine::SceneObject> firstProductPoint;  // direct children of the shelf
    engine::Ref<engine::SceneObject> lastProductPoint;
    // The hop of a product landing on the shelf.
    float productJumpPower = 1.0f;
    float productFlightDuration = 0.25f;

    ProductsShelf() { interactDelayDuration = -1.0f; }

    // Takes the save identity from the level controller and puts the saved products back.
    void Initialize(const std::string& id);
    void Load();
    void Save() const;

    ShelfSlot FindSlot(const ProductObject& product) const;
    bool IsHaveAvailablePosition(const ProductObject& product, engine::Vec3& nextProductPosition,
                                 int& index) const;
    bool TryToAddAProduct(ProductObject& product);
    void AddAProduct(ProductObject& product, const engine::Vec3& targetPosition, int index);
    bool IsHaveTargetProduct(const ProductData& data) const;
    void RemoveAProduct(ProductTypes type, bool destroy);
    void RemoveTargetProduct(ProductObject& product, bool destroy);

    const std::string& Id() const { return _id; }
    std::string SaveKey() const;
    bool IsLoaded() const { return _isLoaded; }
    const std::vector<engine::Ref<ProductObject>>& Products() const { return _products; }
    const std::vector<engine::Vec3>& ProductPositions() const { return _productPositions; }
    // The IDs of the products on the shelf, in shelf order (what Save writes).
    std::vector<std::string> ProductIDs() const;

private:
    engine::Vec3 FirstPoint() const;
    engine::Vec3 LastPoint() const;
    engine::Quat ProductRotation() const;

    std::string _id;
    std::vector<engine::Ref<ProductObject>> _products;
    std::vector<engine::Vec3> _productPositions;
    bool _isLoaded = false;
};

}  // namespace game
