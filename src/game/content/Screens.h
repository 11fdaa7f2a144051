#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

// The template every flying coin is copied from.
inline constexpr const char* kFlyingCoinTemplate = "Flying Coin";

// Templates the screens copy at run time (the flying coin).
void RegisterScreenTemplates(engine::Engine& engine);

// The game scene's user interface: the level experience manager under the game manager, the UI manager
// and the main canvas with the gameplay screen and its header, the main menu, the level-end screen, the
// settings panel, the pause menu and the flying coins.
void BuildScreens(engine::Scene& scene);

// The boot scene's loading screen; its bar is handed to the scene's boot manager.
void BuildLoadingScreen(engine::Scene& scene);

}  // namespace game
