#pragma once
#include "engine/resources/Json.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

class LevelController;

// The laptop shop: the laptop in the office, its screen and row templates, the order display template,
// the driver's `laptop` and `orders` dump sections, the order manager in the level and the board of
// pending orders on the game screen.
void RegisterLaptop(engine::Engine& engine);
// In the level: the order manager, dropping at the marker "Package Spawn Point". `data` is the level's
// "laptop" member (orderDurationsByOrderNo, levelExpGainPerOrder).
void BuildLaptopShop(engine::SceneObject& levelRoot, const engine::Json& data);
// On the game screen, under the header: one countdown per pending order.
void BuildOrderBoard(engine::SceneObject& screen);
// On the game screen, over everything else: the laptop's shop, a web page with tabs, product cards
// and a cart drawer. It slides in when the laptop is used.
void BuildLaptopScreen(engine::SceneObject& screen);

}  // namespace game
