/*
 * Builds SDL mouse events by hand and pushes them into SDL's queue, each stamped with the id of
 * the engine's window. Every post first goes through FindWindow and gives up with false when there
 * is no window or it has no SDL handle. Vertical values arrive with y up and are turned to SDL's y
 * down.
 */
#include "engine/platform/ui/SyntheticPointer.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

namespace engine::platform {
namespace {

Window* FindWindow(Engine& engine, SDL_Window*& handle) {
    Window* window = engine.Service<Window>();
    handle = window ? window->Handle() : nullptr;
    return handle ? window : nullptr;
}

}  // namespace

bool PostMouseMove(Engine& engine, Vec2 screenPoint) {
    SDL_Window* handle = nullptr;
    Window* window = FindWindow(engine, handle);
    if (!window) return false;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(handle);
    e.motion.x = static_cast<int>(std::lround(screenPoint.x));
    // In a window 720 high, y 700 (near the top) becomes 20 in SDL's downward count.
    e.motion.y = static_cast<int>(std::lround(window->Height() - screenPoint.y));
    // SDL answers 1 only when the event was queued; one dropped by an event filter (0) counts as
    // false, just like an error.
    return SDL_PushEvent(&e) == 1;
}

bool PostMouseButton(Engine& engine, Vec2 screenPoint, bool down) {
    SDL_Window* handle = nullptr;
    Window* window = FindWindow(engine, handle);
    if (!window) return false;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(handle);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(std::lround(screenPoint.x));
    e.button.y = static_cast<int>(std::lround(window->Height() - screenPoint.y));
    return SDL_PushEvent(&e) == 1;
}

bool PostMouseLook(Engine& engine, Vec2 delta) {
    SDL_Window* handle = nullptr;
    Window* window = FindWindow(engine, handle);
    if (!window) return false;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(handle);
    // The position stays at the window's centre; only the relative fields carry the look, so delta
    // (3, 5) gives xrel 3 and yrel -5.
    e.motion.x = window->Width() / 2;
    e.motion.y = window->Height() / 2;
    e.motion.xrel = static_cast<int>(std::lround(delta.x));
    e.motion.yrel = static_cast<int>(std::lround(-delta.y));
    return SDL_PushEvent(&e) == 1;
}

}  // namespace engine::platform
