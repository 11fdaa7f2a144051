#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

// The day clock and the customers: their dump sections ("day", "customers", "tables",
// "stuckRemoved") and the driver's aids ("pref set KEY VALUE", "pref delete KEY", "line leave NAME").
void RegisterRestaurantLife(engine::Engine& engine);
// The parser's checks of "pref" and "line"; needs no engine, so a script is checked before one exists.
void RegisterRestaurantScriptVerbs();

// The day time manager and the customers manager under the game manager, and the clock's display on
// the gameplay screen. After BuildScreens.
void BuildRestaurantLife(engine::Scene& scene);

}  // namespace game
