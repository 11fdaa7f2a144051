#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace game {

class LaptopUIManager;

// A part of a category button that jumps between a released and a pressed position.
struct LaptopButtonPart {
    engine::Ref<engine::ui::RectTransform> rect;
    engine::Vec2 defaultPoint{0.0f};
    engine::Vec2 targetPoint{0.0f};
    void MoveTo(bool pressed) const;
};

// A tab along the top of the laptop screen (shop, upgrades). Pressing one releases the other top tabs.
class LaptopTopCategoryButton : public engine::Component {
public:
    LaptopButtonPart background;
    LaptopButtonPart icon;

    engine::ui::Button* Button();
    bool IsPressed() const { return _isPressed; }
    void Initialize(LaptopUIManager& owner) { _laptopUIManager = &owner; }
    void OnClickButton();
    void ReleaseButton();
    void RefreshRectPositions();

private:
    engine::Ref<LaptopUIManager> _laptopUIManager;
    engine::Ref<engine::ui::Button> _button;
    bool _isPressed = false;
};

// A tab down the side of the laptop screen (one per page). Its label moves too, and a line of text
// shows only while it is pressed.
class LaptopSideCategoryButton : public engine::Component {
public:
    LaptopButtonPart background;
    LaptopButtonPart icon;
    LaptopButtonPart text;
    engine::Ref<engine::SceneObject> sideTextObject;

    engine::ui::Button* Button();
    bool IsPressed() const { return _isPressed; }
    void Initialize(LaptopUIManager& owner) { _laptopUIManager = &owner; }
    void OnClickButton();
    void ReleaseButton();
    void RefreshRectPositions();

private:
    engine::Ref<LaptopUIManager> _laptopUIManager;
    engine::Ref<engine::ui::Button> _button;
    bool _isPressed = false;
};

}  // namespace game
