#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "game/core/ProductData.h"

namespace game {

// One physical product: in a pack, on a shelf or on a tray.
class ProductObject : public engine::Component {
public:
    ProductData* data = nullptr;
    // x: the width taken along a shelf row; z: the depth of a row; y unused.
    engine::Vec3 offsetOnShelf{1.0f, 0.0f, 0.75f};
    engine::Ref<engine::SceneObject> trashObject;  // the leftover once eaten

    engine::SceneObject* TrashObject() const { return trashObject.Get(); }
    const engine::Vec3& OffsetOnShelf() const { return offsetOnShelf; }

    // Read from the record; empty or zero without one.
    std::string ID() const { return data ? data->ID : std::string(); }
    ProductTypes Type() const { return data ? data->Type : ProductTypes::Burgers; }
    float BuyPrice() const { return data ? data->BuyPrice : 0.0f; }
    float SellPrice() const { return data ? data->SellPrice() : 0.0f; }
    std::string DisplayName() const { return data ? data->DisplayName : std::string(); }
    std::string DisplayIcon() const { return data ? data->DisplayIcon : std::string(); }
};

}  // namespace game
