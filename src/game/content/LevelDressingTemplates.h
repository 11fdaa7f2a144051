#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace game {

// Adds the looks (meshes) to the product, pack, tray and furniture templates after their own build, and
// places a furniture piece's seats and shelf boards where its model has them when the build left them
// unset.
void DressContentTemplates(engine::Engine& engine);

// The icon key of the customer portrait drawn from LookFromSeed(seed).
std::string PortraitKey(unsigned seed);

// Asks for the icons of every product (by product ID) and menu (by menu ID) and for `portraits` customer
// portraits; a windowed renderer draws them at start-up, headless nothing does.
void RequestContentIcons(engine::Engine& engine, int portraits = 12);

}  // namespace game
