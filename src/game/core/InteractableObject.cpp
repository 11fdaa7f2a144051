/*
 * Passes an interaction on to whichever handler is set and switches the optional outline; a
 * missing handler or outline is simply skipped, and a missing outline counts as not shown.
 */
#include "game/core/InteractableObject.h"

#include "engine/render/MeshRenderer.h"
#include "game/behaviours/Character.h"

namespace game {

void InteractableObject::Interacted(Character& character) {
    if (OnInteracted) OnInteracted(character);
}

void InteractableObject::ShowOutline() {
    if (engine::Outline* o = outline.Get()) o->SetEnabled(true);
}

void InteractableObject::HideOutline() {
    if (engine::Outline* o = outline.Get()) o->SetEnabled(false);
}

bool InteractableObject::IsOutlineShown() const {
    const engine::Outline* o = outline.Get();
    return o && o->IsEnabled();
}

}  // namespace game
