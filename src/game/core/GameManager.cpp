#include "game/core/GameManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/DataManager.h"
#include "game/core/GameSettingsData.h"
#include "game/core/LevelManager.h"
#include "game/core/ObjectPoolingManager.h"
#include "game/furniture/ExpandsManager.h"
#include "game/player/TouchManager.h"
#include "game/progression/LevelExpManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/HapticManager.h"
#include "game/ui/UIManager.h"

namespace game {

const char* GameStateName(game::GameState state) {
    switch (state) {
        case game::GameState::Loading:
            return "Loading";
        case game::GameState::Ready:
            return "Ready";
        case game::GameState::Gameplay:
            return "Gameplay";
        case game::GameState::Complete:
            return "Complete";
        case game::GameState::Fail:
            return "Fail";
    }
    return "Unknown";
}

void GameManager::SetGameState(game::GameState state) {
    _gameState = state;
    OnGameStateChanged.Raise();
}

// The order of the steps below is part of the game's start-up contract: each sub-manager may rely on
// the ones initialised before it. A sub-manager missing from the scene is skipped.
void GameManager::Init() {
    MonoSingleton<GameManager>::Init();

    SetGameState(game::GameState::Loading);

    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetNeverSleep(true);

    // Haptics follow the saved Vibration setting.
    HapticManager::SetHapticsActive(DataManager::Vibration());

    _stateLogListener = OnGameStateChanged.Subscribe(
        [this] { engine::Log::Info(std::string("Game State is : ") + GameStateName(_gameState), Name()); });

    // Expansion-linked objects switched off in the scene are woken before anything reads the scene.
    if (!ExpandsManager) ExpandsManager = FindSubManager<game::ExpandsManager>(true);
    if (game::ExpandsManager* expands = ExpandsManager.Get()) expands->Initialize();

    objectPoolingManager = FindSubManager<ObjectPoolingManager>(true);
    if (objectPoolingManager) objectPoolingManager = objectPoolingManager->Initialize();

    // Camera director.
    if (auto* cameras = FindSubManager<CameraManager>(true)) cameraManager = cameras->Initialize();

    // Touch input: found and stored, it sets itself up.
    if (auto* touch = FindSubManager<TouchManager>(true)) touchManager = touch->Initialize();

    // Audio.
    if (auto* audio = FindSubManager<AudioManager>(true)) audioManager = audio->Initialize();

    // Level experience: active children only.
    levelExpManager = FindSubManager<LevelExpManager>(false);

    // User interface: attaches its own state listener.
    if (UIManager* ui = UIManager::Instance()) ui->Initialize();

    if (!isMobile)
        for (auto& behaviour : desktopBehaviours)
            if (engine::Component* component = behaviour.Get()) component->SetEnabled(true);
}

void GameManager::OnFirstFrame() {
    if (LevelManager* manager = FindSubManager<LevelManager>(true))
        levelManager = manager->Initialize();
    else
        engine::Log::Error("No LevelManager under the game manager", Name());

    SetGameState(game::GameState::Ready);
    if (GameSettingsData::Instance().skipReadyState) LevelStart();
}

void GameManager::OnDestroy() {
    if (_stateLogListener) OnGameStateChanged.Unsubscribe(_stateLogListener);
    _stateLogListener = 0;
}

void GameManager::LevelStart() {
    if (_gameState != game::GameState::Ready) {
        engine::Log::Error("Game State is not Ready", Name());
        return;
    }
    SetGameState(game::GameState::Gameplay);
}

void GameManager::LevelFinish(bool isSuccess) {
    if (_gameState != game::GameState::Gameplay) {
        engine::Log::Error("Game State is not Gameplay", Name());
        return;
    }
    SetGameState(isSuccess ? game::GameState::Complete : game::GameState::Fail);
    if (isSuccess) DataManager::SetCurrentLevelIndex(DataManager::CurrentLevelIndex() + 1);
}

}  // namespace game
