#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/behaviours/Character.h"

namespace engine {
class CharacterController;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class PlayerInterarctionManager;
class PlayerObjectHoldManager;
class PlayerProductsPackManager;
class PlayerFurniturePackManager;
class PlayerFurniturePlacementManager;
class DesktopPlayerInputManager;
class MobilePlayerInputManager;

// The first-person player: the character the person at the screen walks and looks with. Both control
// schemes feed the same four input values, read from the scheme chosen by the game manager.
class Player : public Character {
public:
    // The player's hands: aiming and using, carrying, working on a carried pack.
    engine::Ref<game::PlayerInterarctionManager> PlayerInterarctionManager;
    engine::Ref<game::PlayerObjectHoldManager> PlayerObjectHoldManager;
    engine::Ref<game::PlayerProductsPackManager> PlayerProductsPackManager;
    engine::Ref<game::PlayerFurniturePackManager> PlayerFurniturePackManager;
    engine::Ref<game::PlayerFurniturePlacementManager> PlayerFurniturePlacementManager;
    engine::Ref<engine::SceneObject> cameraForwardPoint;
    engine::Ref<DesktopPlayerInputManager> desktopPlayerInputManager;
    engine::Ref<MobilePlayerInputManager> mobilePlayerInputManager;

    bool IsCanMove() const override;
    // False freezes the player; on the desktop it also frees the cursor for the screen that froze it,
    // and true locks it again (DesktopCursorRule).
    void SetIsCanMove(bool value) override;
    void Initialize(const std::string& newId) override;

    float VerticalInput() const;
    float HorizontalInput() const;
    float MouseXInput() const;
    float MouseYInput() const;
    engine::Transform* CameraForwardPoint() const;
    bool IsMobileScheme() const { return _isMobile; }

    // Raised after every write of IsCanMove with the new value.
    engine::Event<bool> OnIsCanMoveChanged;

private:
    engine::Ref<engine::CharacterController> _characterController;
    bool _characterControllerLooked = false;
    bool _isMobile = false;
};

}  // namespace game
