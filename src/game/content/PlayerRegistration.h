#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

struct GameOptions;

inline constexpr const char* kTargetedVirtualCameraTemplate = "Targeted Virtual Camera";
inline constexpr const char* kPlayerObjectName = "Player";
inline constexpr const char* kPlayerLayerName = "Player";

// The input, camera rig and icon services (where the app has not added them), the camera templates, and
// the driver's key, mouse, teleport, aim and screenshot actions with the "player" and "camera" dumps.
void RegisterPlayer(engine::Engine& engine, const GameOptions& options);

// The game scene's camera director (with the main camera), touch manager and player.
void BuildPlayer(engine::Scene& scene);

}  // namespace game
