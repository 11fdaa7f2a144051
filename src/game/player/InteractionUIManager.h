#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class Player;
class InteractableObject;

// The aim's on-screen pieces: the centre dot, and the panel with the target's name, the "tap" or
// "hold" hint and the hold timer's fill bar.
class InteractionUIManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> dotObject;
    engine::Ref<engine::SceneObject> interactInfoPanel;
    engine::Ref<engine::ui::Text> interactableObjectNameText;
    engine::Ref<engine::ui::Image> interactDelayBarImage;
    engine::Ref<engine::SceneObject> tapToInteractInfoObject;
    engine::Ref<engine::SceneObject> holdToInteractInfoObject;

    engine::SceneObject* DotObject() const { return dotObject.Get(); }

    void ShowUI(Player& player, InteractableObject& interactable);
    void HideUI();
    void ChangeFillAmountValueOfDelayBar(float value);
};

}  // namespace game
