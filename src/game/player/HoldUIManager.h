#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace game {

class PlayerObjectHoldManager;
class HoldableObject;

// The hold panel of the gameplay screen, with its drop button, shown while something is carried.
class HoldUIManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> holdPanel;
    engine::Ref<engine::SceneObject> dropButton;

    void Initialize(PlayerObjectHoldManager* holdManager, HoldableObject* holdable);
    void OnClickDropButton();

private:
    engine::Ref<PlayerObjectHoldManager> _holdManager;
    engine::Ref<HoldableObject> _holdableObject;
};

}  // namespace game
