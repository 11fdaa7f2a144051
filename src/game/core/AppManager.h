#pragma once
#include "engine/core/Event.h"
#include "game/core/MonoSingleton.h"

namespace game {

// Lives from the boot scene on (it survives scene loads): starts the device services once and tells
// listeners when the app goes to the background and comes back.
class AppManager : public MonoSingleton<AppManager> {
public:
    // true when the app goes to the background, false when it returns.
    engine::Event<bool> OnApplicationPauseListener;

    void Init() override;
    void OnFirstFrame() override;
    void OnAppPause(bool paused) override;
};

}  // namespace game
