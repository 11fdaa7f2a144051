#pragma once

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

// The menu banners: one sign per menu of the catalogue on the level's banner points, the price
// panel they open and the close-up camera it looks through, and the "banners" and "pricePanel"
// sections of the state dump.
void RegisterBannerContent(engine::Engine& engine);
// The banners of a level ("Menu Banner Point 1", 2...: one per menu, in catalogue order).
void BuildMenuBanners(engine::SceneObject& levelRoot);
// The price panel on the main canvas and the game manager's additional virtual camera.
void BuildMenuPricing(engine::Scene& scene);

}  // namespace game
