#pragma once
#include <string>

#include "engine/render/Mesh.h"

namespace game {

// The food's looks, one shared mesh per product (so a counter full of trays costs one draw per kind).
// Local frame: the origin at the base centre, the printed front facing -Z. Each stays inside its
// product's shelf footprint, and is drawn a little larger than life so that it reads across the room.
namespace food {
engine::MeshHandle ProductModel(const std::string& productId);
// What is left of the product once eaten, lying on the table where the tray stood (its base is the
// tray's height below the product's origin).
engine::MeshHandle TrashModel(const std::string& productId);
}  // namespace food

}  // namespace game
