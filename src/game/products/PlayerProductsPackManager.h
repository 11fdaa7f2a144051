#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class ProductsPack;
class ProductsShelf;

// Works on the pack in the player's hands: knows the shelf under the aim and moves the pack's products
// onto it, one per press.
class PlayerProductsPackManager : public engine::Component {
public:
    // The pack just taken, or null once it is dropped.
    void Initialize(ProductsPack* pack);
    void SetCurrentShelf(ProductsShelf* shelf);

    ProductsPack* GetProductsPack() const { return _productsPack.Get(); }
    ProductsShelf* CurrentShelf() const { return _productsShelf.Get(); }
    bool IsLookingToAProductShelf() const { return _productsShelf.IsValid(); }
    bool IsCurrentShelfHaveAvailablePosition() const;
    // Moves the pack's last product onto the shelf; true when one moved.
    bool ArrangeProductsToTheShelf();

private:
    engine::Ref<ProductsPack> _productsPack;
    engine::Ref<ProductsShelf> _productsShelf;
};

}  // namespace game
