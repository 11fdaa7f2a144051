#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace game {

class PlayerProductsPackManager;
class ProductsPack;

// The pack panel of the gameplay screen: open, close and put-on-shelf buttons, and the hints that say
// what to do next, that the pack is empty, or that the shelf is full.
class ProductsPackUIManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> productsPackPanel;
    engine::Ref<engine::SceneObject> buttonOpenThePack;
    engine::Ref<engine::SceneObject> buttonCloseThePack;
    engine::Ref<engine::SceneObject> buttonPutProductToShelf;
    engine::Ref<engine::SceneObject> arrangeProductsInfoObject;
    engine::Ref<engine::SceneObject> outOffProductInfoObject;
    engine::Ref<engine::SceneObject> shelfFullInfoObject;

    void Initialize(PlayerProductsPackManager* manager, ProductsPack* pack);
    void RefreshButtons();

    void OnClickOpenThePackButton();
    void OnClickCloseThePackButton();
    void OnClickArrangeButton();

private:
    engine::Ref<PlayerProductsPackManager> _productsPackManager;
    engine::Ref<ProductsPack> _productsPack;
};

}  // namespace game
