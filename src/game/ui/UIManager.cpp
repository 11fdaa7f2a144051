/*
 * Ties the game state to the screens on display and keeps the saved fullscreen setting in step
 * with the window. Initialize subscribes to the state event and applies the saved display mode and
 * volume. From then on each event leads to OnGameStateChanged, which asks the manager for its
 * current state and switches the three screens together. Update watches the window mode, and
 * OnDestroy ends the subscription.
 */
#include "game/ui/UIManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/ui/DisplayMode.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettingsData.h"
#include "game/core/SettingsKeys.h"
#include "game/ui/UIGamePlay.h"
#include "game/ui/UILevelEnd.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIPauseMenu.h"
#include "game/ui/UISettings.h"

namespace game {

UIManager* UIManager::Initialize() {
    // The flag keeps a repeated call from subscribing twice. It stays false when there is no
    // manager yet, so a later call can still subscribe.
    if (!_subscribed) {
        if (GameManager* manager = GameManager::Instance()) {
            _stateListener = manager->OnGameStateChanged.Subscribe([this] { OnGameStateChanged(); });
            _listenedManager = manager;
            _subscribed = true;
        }
    }
    // The player's display settings from the last run.
    if (engine::Engine* e = engine::Engine::TryCurrent();
        e && engine::Prefs(*e).HasKey(SettingsKeys::FullscreenKey))
        engine::ui::DisplayMode::SetFullscreen(SettingsKeys::Fullscreen());
    // Read after the saved mode is applied; read earlier, it would make Update take that switch
    // for a later change.
    _lastFullscreen = engine::ui::DisplayMode::IsFullscreen();
    _fullscreenKnown = true;
    UISettings::ApplyVolume(SettingsKeys::Volume());
    return this;
}

void UIManager::ShowScreens(bool mainMenuShown, bool gamePlayShown, bool levelEndShown) {
    if (UIMainMenu* m = mainMenu.Get()) m->Owner().SetActive(mainMenuShown);
    if (UIGamePlay* g = gamePlay.Get()) g->Owner().SetActive(gamePlayShown);
    if (UILevelEnd* l = levelEnd.Get()) l->Owner().SetActive(levelEndShown);
}

void UIManager::OnGameStateChanged() {
    GameManager* manager = GameManager::ExistingInstance();
    if (!manager) return;
    const GameState state = manager->GameState();
    // Closing the pause menu also restores the time scale and hides the settings panel, so neither
    // carries over into the title or level-end screen.
    if (state != GameState::Gameplay && state != GameState::Loading)
        if (UIPauseMenu* pause = pauseMenu.Get()) pause->Close();
    switch (state) {
        case GameState::Loading:
            return;
        case GameState::Ready:
            // With the title skipped, the screens stay as they are until a later state switches
            // them.
            if (GameSettingsData::Instance().skipReadyState) return;
            ShowScreens(true, false, false);
            return;
        case GameState::Gameplay:
            ShowScreens(false, true, false);
            return;
        case GameState::Complete:
            ShowScreens(false, false, true);
            if (UILevelEnd* l = levelEnd.Get()) l->Show(true);
            return;
        case GameState::Fail:
            ShowScreens(false, false, true);
            if (UILevelEnd* l = levelEnd.Get()) l->Show(false);
            return;
    }
    // The handled states all return above, so this is reached only by a value without a case.
    engine::Log::Error("Game state out of range: " + std::to_string(static_cast<int>(state)), Name());
}

void UIManager::OpenSettings() {
    if (UISettings* s = settings.Get()) s->Owner().SetActive(true);
}

void UIManager::Update() {
    // F11 switches the window by itself; the saved setting follows it.
    const bool fullscreen = engine::ui::DisplayMode::IsFullscreen();
    if (_fullscreenKnown && fullscreen != _lastFullscreen) SettingsKeys::SetFullscreen(fullscreen);
    _lastFullscreen = fullscreen;
    _fullscreenKnown = true;
}

void UIManager::OnDestroy() {
    // The manager is held as a plain Component, so the cast is needed to reach its event. An empty
    // reference stays null through the cast and nothing is unsubscribed.
    if (_subscribed)
        if (auto* manager = dynamic_cast<GameManager*>(_listenedManager.Get()))
            manager->OnGameStateChanged.Unsubscribe(_stateListener);
    _subscribed = false;
}

}  // namespace game
