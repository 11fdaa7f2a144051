/*
 * Keeps the pressed state of the laptop's tabs and moves their parts to match. A click first asks
 * the screen manager to release the tab's group, then marks the clicked tab pressed. Click and
 * release both end in RefreshRectPositions, which works from _isPressed alone, so calling it again
 * is harmless.
 */
#include "game/laptop/LaptopCategoryButtons.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/laptop/LaptopUIManager.h"

namespace game {

void LaptopButtonPart::MoveTo(bool pressed) const {
    // A part without a rect is skipped, so a tab may leave parts unset.
    if (engine::ui::RectTransform* r = rect.Get())
        r->SetAnchoredPosition(pressed ? targetPoint : defaultPoint);
}

engine::ui::Button* LaptopTopCategoryButton::Button() {
    if (!_button) _button = Owner().Get<engine::ui::Button>();
    return _button.Get();
}

void LaptopTopCategoryButton::OnClickButton() {
    // The release comes before the flag is set, because a release that reaches this tab too would
    // clear it.
    if (LaptopUIManager* owner = _laptopUIManager.Get()) owner->ReleaseAllTopCategoryButtons();
    _isPressed = true;
    RefreshRectPositions();
}

void LaptopTopCategoryButton::ReleaseButton() {
    _isPressed = false;
    RefreshRectPositions();
}

void LaptopTopCategoryButton::RefreshRectPositions() {
    background.MoveTo(_isPressed);
    icon.MoveTo(_isPressed);
}

engine::ui::Button* LaptopSideCategoryButton::Button() {
    if (!_button) _button = Owner().Get<engine::ui::Button>();
    return _button.Get();
}

void LaptopSideCategoryButton::OnClickButton() {
    if (LaptopUIManager* owner = _laptopUIManager.Get()) owner->ReleaseAllSideCategoryButtons();
    _isPressed = true;
    RefreshRectPositions();
}

void LaptopSideCategoryButton::ReleaseButton() {
    _isPressed = false;
    RefreshRectPositions();
}

void LaptopSideCategoryButton::RefreshRectPositions() {
    background.MoveTo(_isPressed);
    icon.MoveTo(_isPressed);
    text.MoveTo(_isPressed);
    if (engine::SceneObject* line = sideTextObject.Get()) line->SetActive(_isPressed);
}

}  // namespace game
