#pragma once
#include <memory>

namespace engine {
class Engine;
class Scene;
class AudioMixer;
}  // namespace engine

namespace game {

// Adds the audio, haptics, notification, store review and debug console services (silent and recording
// ones; a windowed app gives them devices), their dump sections, and decides on the debug panel.
void RegisterDeviceServices(engine::Engine& engine);

// The game scene's sound objects: the audio manager under the game manager, and the looping music and
// kitchen ambience.
void BuildSound(engine::Scene& scene);

// The game's mixer asset: "Music" and "Sound Effects" under "Master", with "Music_Volume" and
// "Sound_Volume" exposed. One per process, like any asset, so its settings outlive scene reloads.
std::shared_ptr<engine::AudioMixer> MasterMixer();

}  // namespace game
