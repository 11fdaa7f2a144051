#pragma once
#include <string>

#include "engine/math/Math.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

class ProductsShelf;

inline constexpr const char* kKitchenShelfTemplate = "Kitchen Shelf";

// Makes `board` a products shelf: its product points span `area` (x across, z deep, around the board's
// origin, on its top face), a collider the aim hits sits over it with `clearance` of height, an outline
// marks it while aimed at, and a mat shows where its rows lie. Products face the board's front (-Z).
// `withBoard` adds the board's own look, for units whose model has no boards.
ProductsShelf& MakeProductsShelf(engine::SceneObject& board, engine::Vec2 area, float clearance,
                                 const std::string& displayName, bool withBoard = true);

// The kitchen's wall shelf unit: three boards, each a products shelf.
void RegisterShelfTemplates(engine::Engine& engine);

}  // namespace game
