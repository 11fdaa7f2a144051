/*
 * Opens the pack in hand and, after a delay, moves its piece from the pack to the placement
 * manager. Initialize sets the current pack and passes it to the panel, so both change together.
 * OpenThePack starts the lids and a routine that frees the piece, registers it with the level,
 * starts its placement and then destroys the pack. The routine carries its own reference to the
 * pack, because the current one may change during the wait.
 */
#include "game/furniture/PlayerFurniturePackManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameManager.h"
#include "game/core/HoldableObject.h"
#include "game/core/LevelController.h"
#include "game/core/LevelManager.h"
#include "game/furniture/Furniture.h"
#include "game/furniture/FurniturePack.h"
#include "game/furniture/FurniturePackUIManager.h"
#include "game/furniture/PlayerFurniturePlacementManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerObjectHoldManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

FurniturePackUIManager* PackPanel() {
    UIManager* ui = UIManager::ExistingInstance();
    return ui ? ui->FurniturePackUIManager.Get() : nullptr;
}

LevelController* CurrentLevel() {
    GameManager* manager = GameManager::ExistingInstance();
    LevelManager* levels = manager ? manager->levelManager.Get() : nullptr;
    return levels ? levels->currentLevel.Get() : nullptr;
}

}  // namespace

void PlayerFurniturePackManager::OnCreate() {
    _player = Get<Player>();
}

void PlayerFurniturePackManager::Initialize(FurniturePack* pack) {
    _furniturePack = pack;
    if (FurniturePackUIManager* panel = PackPanel()) panel->Initialize(this, pack);
}

void PlayerFurniturePackManager::OpenThePack() {
    FurniturePack* pack = _furniturePack.Get();
    // The opened flag is set at once by the pack, so a second click during the delay cannot start
    // a second routine for the same piece.
    if (!pack || pack->IsOpened()) return;
    pack->OpenThePack();
    StartRoutine(TakeOutThePiece(pack));
}

engine::Routine PlayerFurniturePackManager::TakeOutThePiece(engine::Ref<FurniturePack> packRef) {
    co_await engine::Wait(kTakeOutDelay);
    // The pack is looked up again after the wait, as it may have been destroyed meanwhile; the
    // routine then ends with nothing taken out.
    FurniturePack* pack = packRef.Get();
    Furniture* piece = pack ? pack->GetFurniture() : nullptr;
    if (!piece) co_return;
    engine::Transform& transform = piece->GetTransform();
    engine::Tweens().Kill(&transform);
    // The piece has to leave the pack before the pack's object is destroyed below, or it would
    // still be its child.
    piece->Owner().SetParent(nullptr, true);
    engine::Tweens().Scale(transform, piece->DefaultScale(), kGrowDuration);

    if (LevelController* level = CurrentLevel()) level->NewFurnitureAdded(*piece);
    Player* player = _player.Get();
    if (player)
        if (PlayerFurniturePlacementManager* placement = player->PlayerFurniturePlacementManager.Get())
            placement->AssignFurniture(*piece);

    // The pack is what the player holds: dropping it also clears this manager and hides its panel.
    PlayerObjectHoldManager* hold = player ? player->PlayerObjectHoldManager.Get() : nullptr;
    const HoldableObject* packHoldable = pack->Get<HoldableObject>();
    // If the pack is no longer held, the manager is cleared only while it still refers to this
    // pack, so another one taken during the delay keeps its panel.
    if (hold && packHoldable && hold->CurrentHoldingObject() == packHoldable)
        hold->ReleaseCurrentHoldingObject();
    else if (_furniturePack.Is(pack))
        Initialize(nullptr);
    engine::Tweens().Kill(&pack->GetTransform());
    engine::Destroy(&pack->Owner());
}

}  // namespace game
