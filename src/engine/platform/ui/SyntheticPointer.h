#pragma once
#include "engine/math/Math.h"

namespace engine {
class Engine;
}

namespace engine::platform {

// Puts left-button mouse events into SDL's own queue, as a real mouse over the window produces them, so
// they travel the whole way (window, input, UI) at the next frame. Screen points are pixels with the
// origin at the bottom left. False when the engine has no window.
bool PostMouseMove(Engine& engine, Vec2 screenPoint);
bool PostMouseButton(Engine& engine, Vec2 screenPoint, bool down);
// A motion of the mouse by `delta` pixels (x right, y up) with no button held: the look of the
// first-person view while the cursor is locked.
bool PostMouseLook(Engine& engine, Vec2 delta);

}  // namespace engine::platform
