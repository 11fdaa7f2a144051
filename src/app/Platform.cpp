#include "app/Platform.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/audio/DeviceServices.h"
#include "engine/platform/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SettingsKeys.h"

namespace app {

bool CreatePlatformServices(engine::Engine& engine, const Options& /*options*/) {
    engine::platform::WindowConfig window;
    window.title = "Fry Day";
    window.width = 1280;
    window.height = 720;
    // The saved display settings are in force from the first frame: no tearing flash, and the font is
    // baked once, for the interface size in use.
    window.vsync = game::SettingsKeys::VSync();
    engine::ui::UiSystem::Ensure(engine).SetUiScale(game::SettingsKeys::UIScale());
    engine::platform::RenderConfig render;
    if (const char* samples = std::getenv("FRYDAY_MSAA")) render.samples = std::atoi(samples);
    engine::platform::InstallDeviceServices(engine);
    if (engine::platform::AddWindowedServices(engine, window, render)) {
        engine::platform::InstallUiRenderer(engine);
        return true;
    }
    engine::Log::Error(
        "No window could be opened. Run with --headless, or set SDL_VIDEODRIVER=offscreen to draw without a "
        "display.");
    return false;
}

}  // namespace app
