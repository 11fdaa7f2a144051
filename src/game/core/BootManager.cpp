/*
 * Runs the boot scene as one routine: it starts the game scene's load with activation held back,
 * eases the bar towards the loader's progress each frame, and releases the scene once the bar is
 * full and _appReady is set.
 */
#include "game/core/BootManager.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/SceneNames.h"
#include "game/ui/UILoading.h"

namespace game {

void BootManager::OnCreate() {
    // A new boot starts with the services not yet running (also when a test boots again in-process).
    _appReady = false;
}

void BootManager::OnFirstFrame() {
    StartRoutine(LoadGameScene());
}

void BootManager::ShowProgress() {
    if (uiLoading) uiLoading->SetProgress(_displayedProgress);
}

engine::Routine BootManager::LoadGameScene() {
    const std::shared_ptr<engine::AsyncSceneLoad> load =
        engine::Engine::Current().LoadSceneAsync(kGameSceneName);
    load->SetAllowActivation(false);
    _displayedProgress = 0.0f;
    ShowProgress();

    do {
        // From a loader progress of 0.9 the target is already 1, so the bar can pass kFullProgress
        // before the loader reports 1.
        const float target = std::clamp(load->Progress() + kTargetLead, 0.0f, 1.0f);
        // A 0.02 s frame closes 0.1 of the gap; the clamp stops a 0.3 s frame (1.5) from
        // overshooting the target.
        const float step = std::clamp(engine::Time::DeltaTime() * kSmoothing, 0.0f, 1.0f);
        _displayedProgress += (target - _displayedProgress) * step;
        ShowProgress();
        co_await engine::NextFrame();
    } while (!(_displayedProgress >= kFullProgress && _appReady));

    co_await engine::Wait(kActivationDelay);
    _activationAllowed = true;
    load->SetAllowActivation(true);
}

}  // namespace game
