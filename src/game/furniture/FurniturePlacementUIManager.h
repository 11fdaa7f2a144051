#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace game {

class PlayerFurniturePlacementManager;

// The placement panel of the gameplay screen, shown while a piece is being placed: the finish and
// rotate buttons.
class FurniturePlacementUIManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> panel;

    void Initialize(PlayerFurniturePlacementManager* manager);
    PlayerFurniturePlacementManager* Manager() const { return _placementManager.Get(); }
    void Show();
    void Hide();
    bool IsShown() const;

    void OnClickFinishPlacementButton();
    void OnClickRotationButton();

private:
    engine::Ref<PlayerFurniturePlacementManager> _placementManager;
};

}  // namespace game
