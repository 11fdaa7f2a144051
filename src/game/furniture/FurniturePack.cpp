#include "game/furniture/FurniturePack.h"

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

}  // namespace game
