#pragma once

namespace engine {
class Engine;
}

namespace engine::platform {

// Gives a windowed run its devices: the sound device for the audio service, controller rumble for the
// haptics, and the debug console window. Headless runs keep the engine's silent, recording versions.
void InstallDeviceServices(Engine& engine);

}  // namespace engine::platform
