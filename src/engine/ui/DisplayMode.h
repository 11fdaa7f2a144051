#pragma once
#include <functional>

namespace engine::ui {

// The window's fullscreen and vsync switches as the settings screens see them. The windowed platform
// installs the real switches; without them (headless) the flags are only kept.
class DisplayMode {
public:
    static bool IsFullscreen();
    static void SetFullscreen(bool fullscreen);
    static bool Vsync();
    static void SetVsync(bool vsync);
    static void Install(std::function<bool()> isFullscreen, std::function<void(bool)> setFullscreen);
    static void InstallVsync(std::function<bool()> isVsync, std::function<void(bool)> setVsync);
    static void Uninstall();
};

}  // namespace engine::ui
