/*
 * Polls the finger list each frame and turns each finger's phase into events. The first two
 * fingers down take the two tracked slots, and one that lands in the right-hand area becomes the
 * look finger, the only one whose movement is raised. The events named OverUI go out whatever lies
 * under the finger; their counterparts are held back over the interface when the game settings say
 * so.
 */
#include "game/player/TouchManager.h"

#include "engine/render/Camera.h"
#include "game/core/GameSettingsData.h"

namespace game {

void TouchManager::OnEnable() {
    _listening = true;
}
void TouchManager::OnDisable() {
    _listening = false;
}

void TouchManager::Update() {
    if (!_listening) return;
    const auto fingers = engine::Input::Fingers();  // a copy: listeners may read the input again
    for (const engine::Finger& finger : fingers) {
        switch (finger.phase) {
            case engine::TouchPhase::Began:
                FingerDown(finger);
                // A finger that goes down is also updated in the same frame, so movement it
                // already reports is not lost.
                FingerUpdate(finger);
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                FingerUpdate(finger);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                FingerUp(finger);
                break;
        }
    }
}

bool TouchManager::InSecondArea(const engine::Finger& finger) const {
    // On a screen 1000 pixels wide, x from 600 upwards counts.
    return finger.position.x >= kSecondAreaStart * static_cast<float>(engine::Input::ScreenWidth());
}

bool TouchManager::IgnoredOverUi(const engine::Finger& finger) const {
    if (!GameSettingsData::Instance().ignoreUITouches) return false;
    const engine::InputSystem* input = engine::Input::System();
    return input && input->IsPointerOverUi(finger.position);
}

engine::Vec2 TouchManager::ScaledDelta(const engine::Finger& finger) {
    const engine::InputSystem* input = engine::Input::System();
    const float dpi = input ? input->ScreenDpi() : 96.0f;
    // The same stroke of the hand gives the same delta on any density: 20 pixels at 400 dots per
    // inch become 10.
    return finger.delta * (kReferenceDpi / dpi);
}

engine::Vec3 TouchManager::WorldDelta(const engine::Finger& finger) const {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return {0, 0, 0};
    const int w = engine::Input::ScreenWidth(), h = engine::Input::ScreenHeight();
    // Both positions are projected through the camera as it stands now, so the camera's own motion
    // since the last frame does not add to the delta.
    const engine::Vec3 now = camera->ScreenToWorldPoint({finger.position, TouchDistance}, w, h);
    const engine::Vec3 before =
        camera->ScreenToWorldPoint({finger.position - finger.delta, TouchDistance}, w, h);
    return now - before;
}

void TouchManager::FingerDown(const engine::Finger& finger) {
    if (_activeFinger && _activeSecondFinger) return;  // at most two fingers are tracked
    if (!_activeFinger) {
        _activeFinger = finger.id;
        // A look mark left under the same id is dropped first, so the finger is judged only by
        // where it lands now.
        if (_secondAreaFinger == finger.id) _secondAreaFinger.reset();
        if (InSecondArea(finger)) _secondAreaFinger = finger.id;
    } else if (_activeFinger != finger.id && !_activeSecondFinger) {
        _activeSecondFinger = finger.id;
        // The second finger takes the look only when the first has not got it.
        if (InSecondArea(finger) && !_secondAreaFinger) _secondAreaFinger = finger.id;
    }
    IsTouching = true;
    OnTouchBeginOverUI.Raise(finger.position);
    if (IgnoredOverUi(finger)) return;
    OnTouchBegin.Raise(finger);
}

void TouchManager::FingerUpdate(const engine::Finger& finger) {
    // An empty slot equals no id, so untracked fingers stop here.
    if (_activeFinger != finger.id && _activeSecondFinger != finger.id) return;
    // The area is tested only when the finger goes down, so a look finger that slides to the left
    // keeps the look.
    const bool isLookFinger = _secondAreaFinger == finger.id;
    if (isLookFinger) OnTouchMoveScreenOverUI.Raise(ScaledDelta(finger));
    if (IgnoredOverUi(finger)) return;
    if (isLookFinger) {
        OnTouchMoveWorld.Raise(WorldDelta(finger));
        OnTouchMoveScreen.Raise(ScaledDelta(finger));
    }
}

void TouchManager::FingerUp(const engine::Finger& finger) {
    // The slots are emptied before the events, so listeners no longer find this finger. When the
    // first finger lifts, the second keeps its own slot and the next one down takes the first.
    if (_activeFinger == finger.id) _activeFinger.reset();
    if (_activeSecondFinger == finger.id) _activeSecondFinger.reset();
    if (_secondAreaFinger == finger.id) _secondAreaFinger.reset();
    OnTouchEndOverUI.Raise();
    IsTouching = false;
    if (IgnoredOverUi(finger)) return;
    OnTouchEnd.Raise();
}

}  // namespace game
