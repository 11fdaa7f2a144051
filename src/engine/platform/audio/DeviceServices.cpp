/*
 * Connects the SDL-backed sound and rumble devices to their engine services and makes sure the
 * debug console and its overlay exist.
 */
#include "engine/platform/audio/DeviceServices.h"

#include <memory>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/platform/audio/ControllerRumble.h"
#include "engine/platform/audio/SdlMixerBackend.h"
#include "engine/platform/debug/DebugConsoleOverlay.h"
#include "engine/services/DebugConsole.h"
#include "engine/services/Haptics.h"

namespace engine::platform {

void InstallDeviceServices(Engine& engine) {
    AudioService::Ensure(engine).SetBackend(std::make_unique<SdlMixerBackend>());
    Haptics::Ensure(engine).SetDevice(std::make_unique<ControllerRumble>());
    DebugConsole::Ensure(engine);
    // A second call hands over a new backend and device but adds no second overlay.
    if (!engine.Service<DebugConsoleOverlay>()) engine.AddService(std::make_unique<DebugConsoleOverlay>());
}

}  // namespace engine::platform
