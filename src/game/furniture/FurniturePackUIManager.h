#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace game {

class FurniturePack;
class PlayerFurniturePackManager;

// The furniture pack panel of the gameplay screen, shown while a furniture pack is carried: its one
// button opens the pack.
class FurniturePackUIManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> furniturePackPanel;
    engine::Ref<engine::SceneObject> buttonOpenThePack;

    void Initialize(PlayerFurniturePackManager* manager, FurniturePack* pack);
    void RefreshButtons();
    void OnClickOpenThePackButton();

private:
    engine::Ref<PlayerFurniturePackManager> _furniturePackManager;
    engine::Ref<FurniturePack> _furniturePack;
};

}  // namespace game
