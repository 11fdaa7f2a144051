#pragma once
#include <string>

#include "engine/services/Haptics.h"

struct _SDL_GameController;

namespace engine::platform {

// Haptics on a game controller's rumble motors. Picks up the first connected controller that can
// rumble, and another one when that one is unplugged.
class ControllerRumble : public HapticsDevice {
public:
    ControllerRumble();
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    std::string Name() const override;
    bool IsConnected() const override;
    void Rumble(float low, float high, int milliseconds) override;

private:
    bool Refresh() const;
    bool _ready = false;
    mutable _SDL_GameController* _controller = nullptr;
};

}  // namespace engine::platform
