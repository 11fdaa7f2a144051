#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/player/MovementJoystick.h"

namespace engine::ui {
class EventTrigger;
}

namespace game {

class Player;
class PlayerInterarctionManager;
class TouchManager;

// Touch: the on-screen joystick walks, a finger dragged in the turn area looks, the interact button
// interacts.
class MobilePlayerInputManager : public engine::Component {
public:
    engine::Ref<Player> player;
    float VerticalInput = 0;
    float HorizontalInput = 0;
    float MouseXInput = 0;
    float MouseYInput = 0;
    float movementInputMultiplier = 0.1f;

    // Listeners of the touch manager and of the interact button.
    void OnTouchBeginOverUI(engine::Vec2 screenPosition);
    void OnTouchMoveScreen(engine::Vec2 screenDelta);
    void OnTouchEndOverUI();
    void OnClickedInteractPerformButton();

    // The turn area: x >= 0.6 w and 0.075 h < y < 0.85 h (pixels, origin bottom left).
    static bool InTurnArea(engine::Vec2 position, float screenWidth, float screenHeight);

    // Whether the interact button is held (the interaction manager reads and clears it).
    bool IsInteractPerforming() const { return _isInteractPerforming; }
    bool IsTouched() const { return _isTouched; }
    bool IsTouchedOnTurnArea() const { return _isTouchedOnTurnArea; }
    MovementJoystick* Joystick() const { return _movementJoystick.Get(); }

    // The interaction manager's ResetInteract(false) listens here; raised when any finger goes up.
    engine::Event<> OnInteractReset;
    engine::Event<> OnInteractPerformStarted;

    void OnFirstFrame() override;
    void Update() override;
    void OnDestroy() override;

private:
    PlayerInterarctionManager* Interaction() const;

    JoystickRef _movementJoystick;
    bool _isTouched = false;
    bool _isTouchedOnTurnArea = false;
    bool _isInteractPerforming = false;
    engine::Ref<TouchManager> _touchManager;
    engine::ListenerId _beginListener = 0, _moveListener = 0, _endListener = 0;
    engine::Ref<engine::ui::EventTrigger> _interactTrigger;
    engine::ListenerId _interactListener = 0;
};

}  // namespace game
