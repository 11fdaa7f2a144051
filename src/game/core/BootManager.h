#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AsyncSceneLoad;
}

namespace game {

class UILoading;

// The boot scene's loader: loads "Game Scene" in the background behind a smoothed loading bar and lets
// it in once the bar is full and the app services are ready.
class BootManager : public engine::Component {
public:
    static constexpr float kTargetLead = 0.1f;       // the bar aims this far past the loader's progress
    static constexpr float kSmoothing = 5.0f;        // share of the gap closed per second
    static constexpr float kFullProgress = 0.99f;    // the bar counts as full from here
    static constexpr double kActivationDelay = 0.2;  // pause on the full bar before the switch

    engine::Ref<UILoading> uiLoading;

    // Lets the game scene in as soon as the bar is full (the app manager calls it once its services run).
    static void ContinueToGameScene() { _appReady = true; }
    static bool IsAppReady() { return _appReady; }

    // What the bar shows, 0..1.
    float DisplayedProgress() const { return _displayedProgress; }
    bool IsActivationAllowed() const { return _activationAllowed; }

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    engine::Routine LoadGameScene();
    void ShowProgress();

    static inline bool _appReady = false;
    float _displayedProgress = 0.0f;
    bool _activationAllowed = false;
};

}  // namespace game
