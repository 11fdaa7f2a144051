#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/core/MonoSingleton.h"

namespace game {

class TouchManager;
class AudioManager;
class LevelManager;
class CameraManager;
class ObjectPoolingManager;
class LevelExpManager;
class CustomersManager;
class ExpandsManager;
class VirtualCamera;

enum class GameState : std::int32_t { Loading = 0, Ready = 1, Gameplay = 2, Complete = 3, Fail = 4 };

// The enumerator's name ("Gameplay"), as the log and the state dump show it.
const char* GameStateName(game::GameState state);

// Owns the game state and wires the game scene's sub-managers together, in a fixed order, when the
// game scene wakes up. The sub-managers live on child objects of this one.
class GameManager : public MonoSingleton<GameManager> {
public:
    // Raised after every state assignment; listeners read the new state from GameState().
    engine::Event<> OnGameStateChanged;

    // Sub-managers, filled during initialisation.
    engine::Ref<TouchManager> touchManager;
    engine::Ref<AudioManager> audioManager;
    engine::Ref<LevelManager> levelManager;
    engine::Ref<CameraManager> cameraManager;
    engine::Ref<ObjectPoolingManager> objectPoolingManager;
    engine::Ref<LevelExpManager> levelExpManager;

    // Scene configuration.
    engine::Ref<VirtualCamera> additionalVirtualCamera;
    engine::Ref<CustomersManager> customersManager;
    // Wakes the expansion-linked objects at start; found below this object when not set.
    engine::Ref<game::ExpandsManager> ExpandsManager;
    bool isMobile = true;                                           // touch scheme; false: keyboard and mouse
    std::vector<engine::Ref<engine::Component>> desktopBehaviours;  // enabled only when !isMobile

    game::GameState GameState() const { return _gameState; }
    // Stores the state and raises OnGameStateChanged; no same-value check.
    void SetGameState(game::GameState state);

    bool IsMobile() const { return isMobile; }
    VirtualCamera* AdditionalVirtualCamera() const { return additionalVirtualCamera.Get(); }

    // Ready -> Gameplay.
    void LevelStart();
    // Gameplay -> Complete (success, and the level index goes up by one) or Fail.
    void LevelFinish(bool isSuccess);

    void Init() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    // A sub-manager on this object or below it.
    template <class T>
    T* FindSubManager(bool includeInactive) const {
        return Owner().FindInChildren<T>(includeInactive);
    }

    game::GameState _gameState = game::GameState::Loading;
    engine::ListenerId _stateLogListener = 0;
};

}  // namespace game
