#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {
class Image;
}

namespace game {

// The level-end screen: a success panel with a random picture popping in over a shine, or a fail panel.
// Both buttons restart the game scene.
class UILevelEnd : public engine::Component {
public:
    static constexpr float IconDelay = 0.25f;
    static constexpr float IconDuration = 0.2f;
    static constexpr float ShineDuration = 0.5f;

    engine::Ref<engine::SceneObject> successPanel;
    std::vector<engine::ui::Sprite> successIcons;
    engine::Ref<engine::ui::Image> successIconImage;
    engine::Ref<engine::SceneObject> successShine;
    engine::Ref<engine::SceneObject> failPanel;
    std::vector<engine::ui::Sprite> failIcons;
    engine::Ref<engine::ui::Image> failIconImage;

    void Show(bool isSuccess);
    void OnNextLevelButtonClick();
    void OnRestartLevelButtonClick();

private:
    void ShowSuccessPanel();
    void ShowFailPanel();
};

}  // namespace game
