#pragma once
#include "engine/resources/Json.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

class LevelController;

// The laptop shop's deliveries: the order display template, the driver's `orders` dump section, the
// order manager in the level and the board of pending orders on the game screen.
void RegisterLaptop(engine::Engine& engine);
// In the level: the order manager, dropping at the marker "Package Spawn Point". `data` is the level's
// "laptop" member (orderDurationsByOrderNo, levelExpGainPerOrder).
void BuildLaptopShop(engine::SceneObject& levelRoot, const engine::Json& data);
// On the game screen, under the header: one countdown per pending order.
void BuildOrderBoard(engine::SceneObject& screen);

}  // namespace game
