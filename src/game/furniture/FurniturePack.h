#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace game {

class Furniture;

// A delivered pack holding one piece of furniture, folded away until the pack is opened.
class FurniturePack : public engine::Component {
public:
    engine::Ref<engine::SceneObject> leftPackCover;
    engine::Ref<engine::SceneObject> rightPackCover;

    static constexpr float kLidDuration = 0.5f;

    bool IsOpened() const { return _isOpened; }
    Furniture* GetFurniture() const { return _furniture.Get(); }

    // Finds the piece, switches it off and remembers the lids' closed angles.
    void OnCreate() override;
    // Swings both lids open and shows the piece inside.
    void OpenThePack();

private:
    bool _isOpened = false;
    engine::Ref<Furniture> _furniture;
    engine::Vec3 _defaultEulerAnglesForLeftPackCover{0.0f};
    engine::Vec3 _defaultEulerAnglesForRightPackCover{0.0f};
};

}  // namespace game
