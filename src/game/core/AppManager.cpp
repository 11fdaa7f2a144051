#include "game/core/AppManager.h"

#include "engine/core/Engine.h"
#include "game/core/BootManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/ReviewManager.h"
#include "game/ui/HapticManager.h"

namespace game {

void AppManager::Init() {
    engine::DontDestroyOnLoad(Owner());
}

// The device services start in this order: review prompt, haptics, notifications. Each one that is not
// part of the build yet is skipped.
void AppManager::OnFirstFrame() {
    // (slot: review prompt service)
    ReviewManager::Initialize();
    // (slot: haptics service)
    HapticManager::Initialize();
    // (slot: notification service)
    NotificationManager::Initialize();

    if (engine::Application::Platform() == "IPhonePlayer") engine::Application::SetTargetFrameRate(60);

    BootManager::ContinueToGameScene();
}

void AppManager::OnAppPause(bool paused) {
    OnApplicationPauseListener.Raise(paused);
}

}  // namespace game
