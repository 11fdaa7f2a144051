#pragma once
#include <functional>

namespace engine::ui {

// The window's fullscreen switch as the settings screens see it. The windowed platform installs the
// real switch; without one (headless) the flag is only kept.
class DisplayMode {
public:
    static bool IsFullscreen();
    static void SetFullscreen(bool fullscreen);
    static void Install(std::function<bool()> isFullscreen, std::function<void(bool)> setFullscreen);
    static void Uninstall();
};

}  // namespace engine::ui
