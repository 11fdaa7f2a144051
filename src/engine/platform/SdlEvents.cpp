/*
 * Builds SDL events by hand and pushes them into SDL's queue, where the code that polls it meets
 * them like real ones. Both functions return true only when SDL took the event, as SDL_PushEvent
 * gives 0 for a filtered event and a negative number for an error.
 */
#include "engine/platform/SdlEvents.h"

#include <SDL.h>

#include "engine/platform/SdlKeys.h"

namespace engine::platform {

bool PushKeyEvent(KeyCode key, bool down) {
    const SDL_Scancode scancode = ScancodeFromKey(key);
    if (scancode == SDL_SCANCODE_UNKNOWN) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    // The scancode names the physical key, while this symbol follows from the current keyboard
    // layout.
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    return SDL_PushEvent(&event) == 1;
}

}  // namespace engine::platform

namespace engine::platform {

bool PushWindowEvent(WindowHappening happening) {
    SDL_Event event{};
    // Closing is sent as SDL_QUIT, not as a window event, so it leaves before the switch below.
    if (happening == WindowHappening::Close) {
        event.type = SDL_QUIT;
        return SDL_PushEvent(&event) == 1;
    }
    event.type = SDL_WINDOWEVENT;
    switch (happening) {
        case WindowHappening::FocusLost:
            event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            break;
        case WindowHappening::FocusGained:
            event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case WindowHappening::Minimised:
            event.window.event = SDL_WINDOWEVENT_MINIMIZED;
            break;
        case WindowHappening::Restored:
            event.window.event = SDL_WINDOWEVENT_RESTORED;
            break;
        // Already dealt with above; it is listed so that the switch names each value of the enum.
        case WindowHappening::Close:
            break;
    }
    return SDL_PushEvent(&event) == 1;
}

}  // namespace engine::platform
