#pragma once
#include <string>

#include "engine/resources/Json.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

class Player;
class UIManager;

// How furniture works in the game scene: each piece's body, navigation obstacle, placement area and
// interactable; a pack's handles; the player's placement managers and point; the pack and placement
// panels with their actions (open the pack; put the piece down with the put-on-shelf action; rotate
// the piece); the level's placement bounds; and the driver's "furniture" dump section.

// Completes a furniture template after its seats and shelves are made.
void FinishFurnitureTemplate(engine::SceneObject& root, const std::string& furnitureId,
                             const std::string& displayName);
// Completes a furniture pack template after its piece is inside.
void FinishFurniturePackTemplate(engine::SceneObject& root, const std::string& displayName);
// How far behind its seat a customer stands to take it, for a furniture kind.
float SeatApproachDistance(const std::string& furnitureId);

void BuildPlayerFurnitureManagers(engine::SceneObject& playerObject, Player& player);
void BuildFurniturePanels(engine::SceneObject& hands, UIManager& manager, bool touch);
// The level's "furniturePlacement" member: boundsMin, boundsMax and the fallbackPoint marker.
void BuildFurniturePlacementBounds(engine::SceneObject& levelRoot, const engine::Json& data);

void RegisterFurnitureDriver(engine::Engine& engine);

}  // namespace game
