#pragma once
#include "game/core/InteractableObject.h"

namespace game {

// The interactable of a placed furniture piece: interacting with it (empty-handed) picks the piece
// up for placement again; the player's interaction manager does that part.
class FurnitureInteractable : public InteractableObject {};

}  // namespace game
