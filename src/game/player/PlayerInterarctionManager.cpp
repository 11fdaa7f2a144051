/*
 * Runs the aim, the press and the hold timer each frame and starts the interaction they lead to.
 * Update casts a ray from the camera, shows the target's UI, then either interacts at once or
 * counts time until the target's delay has passed. The press flag comes from outside, and the last
 * targeted and last interacted objects carry the state from one frame to the next. ResetInteract
 * is the common way back to a clean start, used on release, on losing the target and at the start
 * of an interaction.
 */
#include "game/player/PlayerInterarctionManager.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/HoldableObject.h"
#include "game/core/InteractableObject.h"
#include "game/furniture/Furniture.h"
#include "game/furniture/FurniturePack.h"
#include "game/furniture/PlayerFurniturePackManager.h"
#include "game/furniture/PlayerFurniturePlacementManager.h"
#include "game/player/InteractionUIManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerObjectHoldManager.h"
#include "game/products/PlayerProductsPackManager.h"
#include "game/products/ProductsPack.h"
#include "game/products/ProductsShelf.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIManager.h"

namespace game {

// Called each frame as well as on the first, so a collaborator that appears late is picked up;
// those already held are not searched for again.
void PlayerInterarctionManager::FindCollaborators() {
    if (!_player) _player = Get<Player>();
    if (!_uiManager)
        if (UIManager* ui = UIManager::ExistingInstance()) _uiManager = ui->InteractionUIManager;
    if (!_camera) _camera = engine::Camera::Main();
}

void PlayerInterarctionManager::OnFirstFrame() {
    FindCollaborators();
}

// Clears the timer along with the flag, so a hold released early starts from 0 at the next press.
void PlayerInterarctionManager::InteractPerformFinished() {
    ResetInteract(false);
    _isInteractPerforming = false;
}

void PlayerInterarctionManager::ResetInteract(bool hideUI) {
    // The outline must be hidden before the reference is dropped, as nothing else here remembers
    // which object is outlined.
    if (InteractableObject* outlined = _lastTargetedInteractableObject.Get()) outlined->HideOutline();
    _lastTargetedInteractableObject.Reset();
    _lastInteractedInteractableObject.Reset();
    _passedTimeInSameInteractableObject = 0.0f;
    if (hideUI)
        if (InteractionUIManager* ui = _uiManager.Get()) ui->HideUI();
}

float PlayerInterarctionManager::HoldProgress() const {
    const InteractableObject* target = _lastTargetedInteractableObject.Get();
    // Tap objects have no delay, and leaving early also avoids a division by zero. Half a second
    // into a 2 second hold gives 0.25.
    if (!target || target->InteractDelayDuration() <= 0.0f) return 0.0f;
    return std::clamp(_passedTimeInSameInteractableObject / target->InteractDelayDuration(), 0.0f, 1.0f);
}

// Null when there is no camera or physics world, when nothing is hit within maxInteractDistance,
// or when the hit object has no enabled interactable. The first hit decides, so an interactable
// behind a wall is not found.
InteractableObject* PlayerInterarctionManager::FindTarget() const {
    const engine::Camera* camera = _camera.Get();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!camera || !physics) return nullptr;
    // The screen centre's ray is the camera's own forward line.
    const engine::Transform& eye = camera->GetTransform();
    engine::RaycastHit hit;
    if (!physics->Raycast(eye.Position(), eye.Forward(), hit, maxInteractDistance)) return nullptr;
    if (!hit.collider) return nullptr;
    // Only an interactable on the collider's own object counts, never one on a parent.
    InteractableObject* target = hit.collider->Owner().Get<InteractableObject>();
    return target && target->IsEnabled() ? target : nullptr;
}

// Also clears the products pack manager's shelf, which would otherwise stay the one last aimed at.
void PlayerInterarctionManager::NoTarget() {
    ResetInteract(true);
    if (Player* player = _player.Get())
        if (PlayerProductsPackManager* packs = player->PlayerProductsPackManager.Get())
            packs->SetCurrentShelf(nullptr);
}

void PlayerInterarctionManager::Update() {
    FindCollaborators();
    Player* player = _player.Get();
    if (!player || !player->IsCanMove()) return NoTarget();
    // While a piece of furniture is being placed, the hands are busy with it.
    if (const PlayerFurniturePlacementManager* placement = player->PlayerFurniturePlacementManager.Get();
        placement && placement->AssignedFurniture())
        return NoTarget();
    InteractableObject* target = FindTarget();
    if (!target) return NoTarget();

    if (InteractionUIManager* ui = _uiManager.Get()) ui->ShowUI(*player, *target);

    const PlayerObjectHoldManager* hold = player->PlayerObjectHoldManager.Get();
    // Full hands block only the interaction; the target is still named, outlined and checked for a
    // shelf.
    const bool handsEmpty = !hold || !hold->CurrentHoldingObject();
    // Kept as a reference because DoInteract may destroy the target, and the raw pointer could not
    // tell.
    engine::Ref<InteractableObject> targetRef = target;
    if (_isInteractPerforming && handsEmpty) {
        if (target->InteractDelayDuration() <= 0.0f) {
            // A tap fires once per press: the target is recorded below, so the next frames of the
            // same press skip it until a reset clears the record.
            if (!_lastInteractedInteractableObject.Is(target)) DoInteract(*target);
        } else if (_lastInteractedInteractableObject.Is(target)) {
            _passedTimeInSameInteractableObject += engine::Time::DeltaTime();
            if (InteractionUIManager* ui = _uiManager.Get())
                ui->ChangeFillAmountValueOfDelayBar(_passedTimeInSameInteractableObject /
                                                    target->InteractDelayDuration());
            if (_passedTimeInSameInteractableObject >= target->InteractDelayDuration()) DoInteract(*target);
        }
        // Must follow DoInteract, whose reset clears this record.
        _lastInteractedInteractableObject = targetRef;
    }
    target = targetRef.Get();  // an interaction may have destroyed it
    if (!target) return;

    if (InteractableObject* previous = _lastTargetedInteractableObject.Get(); previous && previous != target)
        previous->HideOutline();
    _lastTargetedInteractableObject = target;
    target->ShowOutline();

    // A target that is not a shelf passes null and so clears the previous shelf.
    if (PlayerProductsPackManager* packs = player->PlayerProductsPackManager.Get())
        packs->SetCurrentShelf(target->Owner().Get<ProductsShelf>());
}

// The order matters: sound, reset, the object's own reaction, then holding, packs and at last
// furniture, since each later step depends on what the earlier ones left.
void PlayerInterarctionManager::DoInteract(InteractableObject& target) {
    if (GameManager* manager = GameManager::ExistingInstance())
        if (AudioManager* audio = manager->audioManager.Get()) {
            audio->Play(audio->pop, 1.0f);
            audio->PlaySecondary(audio->interactAudio, 1.0f);
        }
    // Done before Interacted, while the target is sure to exist, so its outline can still be
    // hidden.
    ResetInteract(true);
    Player* player = _player.Get();
    if (!player) return;
    engine::Ref<InteractableObject> targetRef = &target;
    target.Interacted(*player);
    // Interacted may destroy the target, and everything below reads its object.
    if (!targetRef) return;
    engine::SceneObject& object = target.Owner();

    PlayerObjectHoldManager* hold = player->PlayerObjectHoldManager.Get();
    if (HoldableObject* holdable = object.Get<HoldableObject>(); holdable && hold)
        if (!hold->HoldTargetObject(*holdable)) return;  // no hold point: the interaction ends here
    if (ProductsPack* pack = object.Get<ProductsPack>())
        if (PlayerProductsPackManager* packs = player->PlayerProductsPackManager.Get())
            packs->Initialize(pack);
    if (FurniturePack* pack = object.Get<FurniturePack>())
        if (PlayerFurniturePackManager* packs = player->PlayerFurniturePackManager.Get())
            packs->Initialize(pack);
    // With something in the hands, whether just taken or carried before, no furniture may be
    // picked up.
    if (hold && hold->CurrentHoldingObject()) return;
    // Any interactable of a placed piece (a shelf of a shelf unit too) picks the piece up again.
    if (Furniture* furniture = object.FindInParents<Furniture>())
        if (PlayerFurniturePlacementManager* placement = player->PlayerFurniturePlacementManager.Get())
            if (placement->CanPickUp(*furniture)) placement->AssignFurniture(*furniture);
}

}  // namespace game
