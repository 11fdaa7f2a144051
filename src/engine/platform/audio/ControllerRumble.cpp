/*
 * Drives the rumble motors of one SDL game controller. Name, IsConnected and Rumble go through
 * Refresh first, which keeps the open controller while it is attached and otherwise looks for
 * another, so plugging and unplugging is noticed at the next call.
 */
#include "engine/platform/audio/ControllerRumble.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::platform {

ControllerRumble::ControllerRumble() {
    _ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_ready) Log::Warning(std::string("Game controllers unavailable: ") + SDL_GetError());
}

ControllerRumble::~ControllerRumble() {
    // The controller is closed while its subsystem is still up.
    if (_controller) SDL_GameControllerClose(_controller);
    if (_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Const, yet it swaps the mutable handle, so even a query may close and open controllers.
bool ControllerRumble::Refresh() const {
    if (!_ready) return false;
    if (_controller && SDL_GameControllerGetAttached(_controller)) return true;
    if (_controller) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* candidate = SDL_GameControllerOpen(i);
        if (!candidate) continue;
        if (SDL_GameControllerHasRumble(candidate)) {
            _controller = candidate;
            return true;
        }
        SDL_GameControllerClose(candidate);
    }
    return false;
}

std::string ControllerRumble::Name() const {
    if (!Refresh()) return "no controller";
    const char* name = SDL_GameControllerName(_controller);
    return name ? name : "game controller";
}

bool ControllerRumble::IsConnected() const {
    return Refresh();
}

void ControllerRumble::Rumble(float low, float high, int milliseconds) {
    if (!Refresh()) return;
    // Maps 0..1 to the motor's 16-bit range: 0.5 gives 32768, and 1.7 is clamped to 65535.
    auto strength = [](float v) {
        return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 0xFFFF));
    };
    SDL_GameControllerRumble(_controller, strength(low), strength(high),
                             static_cast<Uint32>(std::max(0, milliseconds)));
}

}  // namespace engine::platform
