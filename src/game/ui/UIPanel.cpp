/*
 * Claims the pointer for panels while they are enabled, and lets a back step press the front
 * screen's button. Step-back markers join the static list _shown when enabled and leave it when
 * disabled, so its order is the order of showing. StepBack goes through it from the end and clicks
 * the first button a click could reach.
 */
#include "game/ui/UIPanel.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/player/DesktopCursorRule.h"

namespace game {

void UICursorRelease::OnEnable() {
    DesktopCursorRule::ClaimPointer(*this);
}

void UICursorRelease::OnDisable() {
    DesktopCursorRule::ReleasePointer(*this);
}

bool UIStepBackButton::StepBack() {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    if (!ui) return false;
    std::erase_if(_shown, [](const auto& ref) { return !ref.Get(); });
    // Copied: the click may close screens and so change the list.
    const std::vector<engine::Ref<UIStepBackButton>> shown = _shown;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        UIStepBackButton* marker = it->Get();
        engine::ui::Button* button = marker ? marker->Owner().Get<engine::ui::Button>() : nullptr;
        if (!button || !marker->IsActiveAndEnabled() || !ui->CheckClickable(marker->Owner()).ok) continue;
        button->OnClick.Raise();
        return true;
    }
    return false;
}

void UIStepBackButton::OnEnable() {
    // The marker's own old entry is removed too, so it is listed once and moves to the front
    // position.
    std::erase_if(_shown, [this](const auto& ref) { return !ref.Get() || ref.Get() == this; });
    _shown.emplace_back(this);
}

void UIStepBackButton::OnDisable() {
    std::erase_if(_shown, [this](const auto& ref) { return !ref.Get() || ref.Get() == this; });
}

}  // namespace game
