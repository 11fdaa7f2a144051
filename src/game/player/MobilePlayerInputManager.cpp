/*
 * Turns touches and the on-screen joystick into the four input values that Player reads when the
 * mobile scheme is on. The walk values are polled from the joystick in Update, while the look
 * values change only when the touch manager's events arrive. OnFirstFrame makes the subscriptions
 * and OnDestroy takes them back. A press on the interact button is passed on as a flag, which
 * PlayerInterarctionManager acts on in its own Update, and lifting a finger ends both looking and
 * interacting.
 */
#include "game/player/MobilePlayerInputManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventTrigger.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettingsData.h"
#include "game/player/MovementJoystick.h"
#include "game/player/Player.h"
#include "game/player/PlayerInterarctionManager.h"
#include "game/player/TouchManager.h"
#include "game/ui/UIGamePlay.h"
#include "game/ui/UIManager.h"

namespace game {

// The left edge counts as inside, the lower and upper edges do not. On a 1000 by 500 screen the
// area is x from 600 and y between 37.5 and 425.
bool MobilePlayerInputManager::InTurnArea(engine::Vec2 p, float w, float h) {
    return p.x >= 0.6f * w && p.y > 0.075f * h && p.y < 0.85f * h;
}

PlayerInterarctionManager* MobilePlayerInputManager::Interaction() const {
    return player ? player->PlayerInterarctionManager.Get() : nullptr;
}

// The button is wired before the touch manager is looked up, because a missing touch manager ends
// the method early and interacting should still work then.
void MobilePlayerInputManager::OnFirstFrame() {
    _movementJoystick = JoystickRef(FindMovementJoystick());
    if (!_movementJoystick.Get()) engine::Log::Warning("No movement joystick on the gameplay screen", Name());

    UIManager* ui = UIManager::ExistingInstance();
    UIGamePlay* gamePlay = ui ? ui->gamePlay.Get() : nullptr;
    engine::ui::EventTrigger* trigger = gamePlay ? gamePlay->InteractPerformEventTrigger.Get() : nullptr;
    if (trigger && !trigger->triggers.empty()) {
        _interactTrigger = trigger;
        _interactListener = trigger->triggers.front().callback.Subscribe(
            [this](engine::ui::PointerEventData&) { OnClickedInteractPerformButton(); });
    } else {
        engine::Log::Warning("No interact button on the gameplay screen", Name());
    }

    TouchManager* touch = nullptr;
    if (GameManager* manager = GameManager::Instance()) touch = manager->touchManager.Get();
    if (!touch) {
        engine::Log::Warning("No touch manager: touch looking is off", Name());
        return;
    }
    _touchManager = touch;
    _beginListener = touch->OnTouchBeginOverUI.Subscribe([this](engine::Vec2 p) { OnTouchBeginOverUI(p); });
    _moveListener =
        touch->OnTouchMoveScreenOverUI.Subscribe([this](engine::Vec2 d) { OnTouchMoveScreen(d); });
    _endListener = touch->OnTouchEndOverUI.Subscribe([this] { OnTouchEndOverUI(); });
}

// The handlers capture this component, so they must not outlive it. The button's listener is
// removed from the first trigger entry, the same one it was added to.
void MobilePlayerInputManager::OnDestroy() {
    if (engine::ui::EventTrigger* trigger = _interactTrigger.Get())
        if (!trigger->triggers.empty()) trigger->triggers.front().callback.Unsubscribe(_interactListener);
    if (TouchManager* touch = _touchManager.Get()) {
        touch->OnTouchBeginOverUI.Unsubscribe(_beginListener);
        touch->OnTouchMoveScreenOverUI.Unsubscribe(_moveListener);
        touch->OnTouchEndOverUI.Unsubscribe(_endListener);
    }
}

void MobilePlayerInputManager::Update() {
    MovementJoystick* joystick = _movementJoystick.Get();
    if (!joystick) return;
    // With the default multiplier of 0.1 a fully pushed joystick gives 0.1 here, not 1.
    VerticalInput = joystick->Vertical() * movementInputMultiplier;
    HorizontalInput = joystick->Horizontal() * movementInputMultiplier;
}

void MobilePlayerInputManager::OnTouchBeginOverUI(engine::Vec2 screenPosition) {
    // The flag is only set here, so a second finger landing outside the area does not stop a look
    // drag that has begun.
    if (InTurnArea(screenPosition, float(engine::Input::ScreenWidth()), float(engine::Input::ScreenHeight())))
        _isTouchedOnTurnArea = true;
    _isTouched = true;
}

void MobilePlayerInputManager::OnTouchMoveScreen(engine::Vec2 d) {
    const bool canMove = player && player->IsCanMove();
    // Movements of 0.1 or less count as no movement: (0.05, 0.05) has length 0.07 and gives zero.
    // With a sensitivity of 2, a drag of (4, -1) gives 8 and -2. A player who cannot move gets
    // zeros too.
    if (_isTouched && glm::length(d) > 0.1f && _isTouchedOnTurnArea && canMove) {
        const float sensitivity = GameSettingsData::Instance().turnSensitivity;
        MouseXInput = d.x * sensitivity;
        MouseYInput = d.y * sensitivity;
    } else {
        MouseXInput = 0;
        MouseYInput = 0;
    }
}

void MobilePlayerInputManager::OnTouchEndOverUI() {
    _isTouched = false;
    _isTouchedOnTurnArea = false;
    MouseXInput = 0;
    MouseYInput = 0;
    _isInteractPerforming = false;
    if (PlayerInterarctionManager* interaction = Interaction()) {
        // Passing false drops the outline and the hold timer but leaves the interaction UI to the
        // manager's next Update.
        interaction->ResetInteract(false);
        interaction->SetIsInteractPerforming(false);
    }
    OnInteractReset.Raise();
}

// The flag is kept both here and in the interaction manager. Nothing is interacted with yet: that
// needs a target, which the manager looks for in its Update.
void MobilePlayerInputManager::OnClickedInteractPerformButton() {
    _isInteractPerforming = true;
    if (PlayerInterarctionManager* interaction = Interaction()) interaction->SetIsInteractPerforming(true);
    OnInteractPerformStarted.Raise();
}

}  // namespace game
