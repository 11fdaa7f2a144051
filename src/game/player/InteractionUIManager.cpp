/*
 * Shows the target's panel with at most one hint, chosen from what the player holds and the
 * target's delay. ShowUI also empties the delay bar, while HideUI leaves the bar and the name as
 * they are.
 */
#include "game/player/InteractionUIManager.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/InteractableObject.h"
#include "game/player/Player.h"
#include "game/player/PlayerObjectHoldManager.h"

namespace game {
namespace {

// Calls SetActive only on a real change, so repeated calls with the same state do nothing.
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get())
        if (o->IsActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace

void InteractionUIManager::ShowUI(Player& player, InteractableObject& interactable) {
    const PlayerObjectHoldManager* hold = player.PlayerObjectHoldManager.Get();
    // Empty hands and a delay of 0 give the tap hint, a delay of 1.5 the hold hint. While
    // something is carried neither shows, but the name panel still does.
    const bool tap = !hold || !hold->CurrentHoldingObject();
    const bool holdHint = tap && interactable.InteractDelayDuration() > 0.0f;
    Show(tapToInteractInfoObject, tap && !holdHint);
    Show(holdToInteractInfoObject, holdHint);
    ChangeFillAmountValueOfDelayBar(0.0f);
    if (engine::ui::Text* name = interactableObjectNameText.Get())
        if (name->text != interactable.DisplayName()) name->text = interactable.DisplayName();
    Show(interactInfoPanel, true);
}

void InteractionUIManager::HideUI() {
    Show(tapToInteractInfoObject, false);
    Show(holdToInteractInfoObject, false);
    Show(interactInfoPanel, false);
}

void InteractionUIManager::ChangeFillAmountValueOfDelayBar(float value) {
    if (engine::ui::Image* bar = interactDelayBarImage.Get()) bar->fillAmount = value;
}

}  // namespace game
