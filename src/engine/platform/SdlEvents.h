#pragma once
#include "engine/input/KeyCode.h"

namespace engine::platform {

// Puts a key event into SDL's own queue, as the keyboard would (tests of the windowed build).
bool PushKeyEvent(KeyCode key, bool down);

}  // namespace engine::platform

namespace engine::platform {

// A window event as the window system would send it: focus lost or gained, or the close button.
enum class WindowHappening { FocusLost, FocusGained, Minimised, Restored, Close };
bool PushWindowEvent(WindowHappening happening);

}  // namespace engine::platform
