/*
 * Starts the device services on the first frame, then sets the flag that BootManager's loading
 * routine waits for, and passes pause changes on to listeners.
 */
#include "game/core/AppManager.h"

#include "engine/core/Engine.h"
#include "game/core/BootManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/ReviewManager.h"
#include "game/ui/HapticManager.h"

namespace game {

void AppManager::Init() {
    engine::KeepAcrossScenes(Owner());
}

// The device services start in this order: review prompt, haptics, notifications.
void AppManager::OnFirstFrame() {
    ReviewManager::Initialize();
    HapticManager::Initialize();
    NotificationManager::Initialize();

    if (engine::Application::Platform() == engine::DevicePlatform::IPhone)
        engine::Application::SetTargetFrameRate(60);

    // Comes last, so the game scene can't be let in before the three Initialize calls have
    // returned.
    BootManager::ContinueToGameScene();
}

void AppManager::OnAppPause(bool paused) {
    OnApplicationPauseListener.Raise(paused);
}

}  // namespace game
