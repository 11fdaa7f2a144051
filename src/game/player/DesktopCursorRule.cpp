#include "game/player/DesktopCursorRule.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/services/DebugConsole.h"
#include "engine/ui/UiSystem.h"
#include "game/core/InputBindings.h"
#include "game/player/Player.h"

namespace game {

DesktopCursorRule* DesktopCursorRule::Current() {
    return _current.Get();
}

bool DesktopCursorRule::ViewControlAllowed() {
    DesktopCursorRule* rule = Current();
    return !rule || rule->Apply();
}

void DesktopCursorRule::ClaimPointer(const engine::Component& claimer) {
    for (const auto& c : _claims)
        if (c.Get() == &claimer) return;
    _claims.emplace_back(&claimer);
    if (DesktopCursorRule* rule = Current()) rule->Apply();
}

void DesktopCursorRule::ReleasePointer(const engine::Component& claimer) {
    std::erase_if(_claims, [&](const auto& c) { return !c.Get() || c.Get() == &claimer; });
    if (DesktopCursorRule* rule = Current()) rule->Apply();
}

bool DesktopCursorRule::AnyPointerClaim() {
    std::erase_if(_claims, [](const auto& c) { return !c.Get(); });
    return std::any_of(_claims.begin(), _claims.end(), [](const auto& c) { return c->IsActiveAndEnabled(); });
}

bool DesktopCursorRule::SomethingElseNeedsThePointer() const {
    if (AnyPointerClaim()) return true;
    if (engine::DebugConsole* console = engine::DebugConsole::Find(); console && console->IsVisible())
        return true;
    const Player* owner = player.Get();
    return owner && !owner->IsCanMove();
}

bool DesktopCursorRule::Apply() {
    const bool othersHold = SomethingElseNeedsThePointer();
    // A screen that took the pointer gives it back locked, whatever Left Alt had done before.
    if (othersHold && !_othersHeld) _freedByPlayer = false;
    _othersHeld = othersHold;
    const bool locked = !othersHold && !_freedByPlayer;
    const engine::CursorLockMode wanted =
        locked ? engine::CursorLockMode::Locked : engine::CursorLockMode::None;
    if (engine::Input::CursorLockState() != wanted) engine::Input::SetCursorLockState(wanted);
    // A controller walks the player while the view is the player's, and drives the screens otherwise.
    if (engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) ui->SetGamepadNavigation(!locked);
    return locked;
}

void DesktopCursorRule::OnEnable() {
    _current = this;
    Apply();
}

void DesktopCursorRule::OnDisable() {
    if (_current.Get() == this) _current = nullptr;
    if (engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) ui->SetGamepadNavigation(false);
}

void DesktopCursorRule::Update() {
    // The cursor-lock key is the player's own switch; while a screen holds the pointer it has nothing to
    // switch.
    if (InputBindings::Pressed(InputBindings::CursorLock) && !SomethingElseNeedsThePointer())
        _freedByPlayer = !_freedByPlayer;
    Apply();
}

}  // namespace game
