/*
 * Moves a holdable object into the player's hands and out again, keeping the hold panel and the
 * pack managers in step. Taking an object finds its hold point first, releases whatever else was
 * held, then records and attaches the new one. Releasing empties the hands, drops the object ahead
 * of the body and clears the manager that worked on it. The per-frame step notices a held object
 * that has vanished, then carries out a requested drop.
 */
#include "game/player/PlayerObjectHoldManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/HoldableObject.h"
#include "game/core/ObjectHoldPoint.h"
#include "game/furniture/FurniturePack.h"
#include "game/furniture/PlayerFurniturePackManager.h"
#include "game/player/HoldUIManager.h"
#include "game/player/Player.h"
#include "game/products/PlayerProductsPackManager.h"
#include "game/products/ProductsPack.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

HoldUIManager* HoldPanel() {
    UIManager* ui = UIManager::ExistingInstance();
    return ui ? ui->HoldUIManager.Get() : nullptr;
}

}  // namespace

void PlayerObjectHoldManager::FindCollaborators() {
    if (!_player) _player = Get<Player>();
    // The player is looked up again until it is found, but the hold points are gathered once, so
    // points added below the player later are not seen.
    if (_holdPointsFound) return;
    _holdPointsFound = true;
    _holdPoints.clear();
    for (ObjectHoldPoint* point : Owner().FindAllInChildren<ObjectHoldPoint>(true))
        _holdPoints.emplace_back(point);
}

void PlayerObjectHoldManager::OnFirstFrame() {
    FindCollaborators();
}

ObjectHoldPoint* PlayerObjectHoldManager::FindHoldPoint(const std::string& id) const {
    // Entries whose point is gone are skipped, and the first point wins when two share an ID.
    for (const auto& point : _holdPoints)
        if (point && point->ID() == id) return point.Get();
    return nullptr;
}

bool PlayerObjectHoldManager::HoldTargetObject(HoldableObject& holdable) {
    FindCollaborators();
    ObjectHoldPoint* point = FindHoldPoint(holdable.HoldPointID());
    if (!point) {
        // Checked before anything changes hands, so a configuration fault loses nothing.
        engine::Log::Error("Missing hold point for " + holdable.HoldPointID() + "!", Name());
        return false;
    }
    // Taking the object already in hand does not drop it, only attaches it again. The release has
    // to come before the new object is recorded, because it clears these same fields and empties
    // the panel.
    if (_currentHoldingObject && !_currentHoldingObject.Is(&holdable)) ReleaseCurrentHoldingObject();
    _currentHoldingObject = &holdable;
    _isHolding = true;
    holdable.Held(*point);
    if (HoldUIManager* panel = HoldPanel()) panel->Initialize(this, &holdable);
    return true;
}

void PlayerObjectHoldManager::ReleaseCurrentHoldingObject() {
    // The fields are cleared before the object is told, so code that runs during the drop already
    // sees empty hands.
    HoldableObject* held = _currentHoldingObject.Get();
    _currentHoldingObject.Reset();
    _isHolding = false;
    if (!held) return;
    FindCollaborators();
    Player* player = _player.Get();
    engine::Vec3 direction = GetTransform().Forward();
    if (player)
        if (engine::Transform* forward = player->CameraForwardPoint()) direction = forward->Forward();
    const engine::Transform& body = player ? player->GetTransform() : GetTransform();
    // One unit up and two and a half ahead of the body: from (0, 0, 0) with forward (0, 0, 1) and
    // up (0, 1, 0) that is (0, 1, 2.5). The camera's direction goes only into the direction
    // argument, so looking down does not lower this point.
    const engine::Vec3 position = body.Position() + body.Up() + body.Forward() * 2.5f;
    held->Dropped(direction, position);
    if (held->Get<ProductsPack>() && player)
        if (PlayerProductsPackManager* packs = player->PlayerProductsPackManager.Get())
            packs->Initialize(nullptr);
    if (held->Get<FurniturePack>() && player)
        if (PlayerFurniturePackManager* packs = player->PlayerFurniturePackManager.Get())
            packs->Initialize(nullptr);
    if (HoldUIManager* panel = HoldPanel()) panel->Initialize(this, nullptr);
}

void PlayerObjectHoldManager::Update() {
    if (_isHolding && !_currentHoldingObject) {
        // Disposed of elsewhere: the hands are empty again.
        _isHolding = false;
        // The object can no longer be asked which kind of pack it was, so both managers are
        // cleared.
        if (_player)
            if (PlayerProductsPackManager* packs = _player->PlayerProductsPackManager.Get())
                packs->Initialize(nullptr);
        if (_player)
            if (PlayerFurniturePackManager* packs = _player->PlayerFurniturePackManager.Get())
                packs->Initialize(nullptr);
        if (HoldUIManager* panel = HoldPanel()) panel->Initialize(this, nullptr);
    }
    if (_isDropPerformed) ReleaseCurrentHoldingObject();
    // Cleared even when nothing was held, so a drop asked for with empty hands does not fall on
    // the next object taken.
    _isDropPerformed = false;
}

}  // namespace game
