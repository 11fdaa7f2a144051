/*
 * Copies the saved interface scale and vsync switch to the UI system and the window, once on
 * enabling and again when either key is reported as changed, until the component is disabled.
 */
#include "game/ui/UISettingsDisplay.h"

#include "engine/core/Engine.h"
#include "engine/ui/DisplayMode.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SettingsKeys.h"

namespace game {

void UISettingsDisplay::Apply() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;
    engine::ui::UiSystem::Ensure(*engine).SetUiScale(SettingsKeys::UIScale());
    const bool vsync = SettingsKeys::VSync();
    if (engine::ui::DisplayMode::Vsync() != vsync) engine::ui::DisplayMode::SetVsync(vsync);
}

void UISettingsDisplay::OnEnable() {
    Apply();
    // Enabling twice without a disable between keeps a single subscription, so _listener stays the
    // one to remove.
    if (_listening) return;
    _listener = SettingsKeys::OnSettingChanged.Subscribe([](const std::string& key) {
        if (key == SettingsKeys::UIScaleKey || key == SettingsKeys::VSyncKey) Apply();
    });
    _listening = true;
}

void UISettingsDisplay::OnDisable() {
    if (_listening) SettingsKeys::OnSettingChanged.Unsubscribe(_listener);
    _listening = false;
}

}  // namespace game
