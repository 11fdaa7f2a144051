#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class Animator;
class Camera;
}  // namespace engine

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// A dark layer over the whole screen with a round hole over one target, a pointing hand and an
// optional hint under the hole. The hole grows onto its target and widens away when hidden.
class UITutorialHighlight : public engine::Component {
public:
    static constexpr float ShowDuration = 0.5f;
    // The hole's scale that clears the whole screen.
    static constexpr float kClearScale = 30.0f;
    // Below the hole, screen units.
    static constexpr float kHintDrop = 256.0f;
    static inline const std::string Scratch = "Scratch";

    engine::Ref<engine::SceneObject> cutOut;  // carries an image: its picture is the hole's shape
    engine::Ref<engine::SceneObject> hand;
    engine::Ref<engine::ui::Text> hintText;

    void ShowUI(engine::Vec3 screenPosition, float targetScale, bool handEnabled);
    void ShowUI(engine::Vec3 screenPosition, const engine::ui::Sprite& cutOutPicture, const std::string& hint,
                float targetScale);
    void ShowWorld(engine::SceneObject& targetTransform, float targetScale);
    void ShowWorld(engine::SceneObject& targetTransform, engine::Vec3 offset, float targetScale);
    void Hide(bool disableAfter);
    void SetHandTrigger(const std::string& id);

    void OnCreate() override;

private:
    engine::ui::Sprite _circleDefault;
    engine::Ref<engine::ui::Image> _cutOutImage;
    engine::Ref<engine::ui::Image> _handImage;
    engine::Ref<engine::Animator> _handAnimator;
};

}  // namespace game
