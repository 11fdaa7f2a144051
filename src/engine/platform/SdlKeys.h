#pragma once
#include <SDL.h>

#include "engine/input/KeyCode.h"

namespace engine::platform {

// Physical key positions (scancodes), so WASD stays WASD on any keyboard layout.
KeyCode KeyFromScancode(SDL_Scancode scancode);
SDL_Scancode ScancodeFromKey(KeyCode key);

}  // namespace engine::platform
