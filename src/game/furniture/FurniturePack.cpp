/*
 * Keeps a pack's piece switched off until the pack opens, then shows it while both lids turn;
 * OnCreate has to run first, since it finds the piece and records the closed angles the lids turn
 * from.
 */
#include "game/furniture/FurniturePack.h"

#include "engine/tween/TweenManager.h"
#include "game/furniture/Furniture.h"

namespace game {

void FurniturePack::OnCreate() {
    _furniture = Owner().FindInChildren<Furniture>(false);
    if (Furniture* piece = _furniture.Get()) piece->Owner().SetActive(false);
    if (auto* left = leftPackCover.Get())
        _defaultEulerAnglesForLeftPackCover = left->GetTransform().LocalEulerAngles();
    if (auto* right = rightPackCover.Get())
        _defaultEulerAnglesForRightPackCover = right->GetTransform().LocalEulerAngles();
}

void FurniturePack::OpenThePack() {
    _isOpened = true;
    if (Furniture* piece = _furniture.Get()) {
        // In hand it must neither catch the aim nor carve the navigation mesh.
        piece->SetBlocking(false);
        piece->Owner().SetActive(true);
    }
    const engine::Vec3 turn{180.0f, 0.0f, 0.0f};
    auto swing = [&](engine::SceneObject* lid, const engine::Vec3& closed) {
        if (!lid) return;
        engine::Tweens().Kill(&lid->GetTransform());
        // The target is counted from the recorded closed angles, not the current ones, so a lid
        // closed at (0, 90, 0) goes to (180, 90, 0) even if this runs twice.
        engine::Tweens().LocalRotate(lid->GetTransform(), closed + turn, kLidDuration);
    };
    swing(leftPackCover.Get(), _defaultEulerAnglesForLeftPackCover);
    swing(rightPackCover.Get(), _defaultEulerAnglesForRightPackCover);
}

}  // namespace game
