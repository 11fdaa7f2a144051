#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class Engine;
class InputSystem;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class ScrollRect;

// The UI as an engine service. At the frame's platform step (after the input service has applied the
// frame's events) it lays the canvases out and routes the mouse, the fingers and the driver's pointer
// through the dispatcher, then the keyboard to the focused input field; after the tweens it lays out
// again (so tweened widgets are where they are drawn) and steps the scroll views. Drawing is the
// platform's: its pass asks for the draw list.
class UiSystem : public EngineService {
public:
    const char* ServiceName() const override { return "UI"; }
    void PollEvents() override;
    void LateAdvance(float dt, float unscaledDt) override;
    void OnSceneUnloading(Scene& scene) override;

    // The screen in pixels: the input service's, else 1920x1080, unless set here (tests, benchmarks).
    Vec2 ScreenSize() const;
    void SetScreenSize(std::optional<Vec2> size) { _screenOverride = size; }

    void Layout();
    // Lays out and fills the draw list for this frame.
    void BuildDrawList(UiDrawList& out);

    PointerDispatcher& Dispatcher() { return _dispatcher; }
    // The mouse (while the cursor is free) or a finger is over a raycast target of a screen canvas.
    bool IsPointerOverUI() const;
    bool IsPointerOverUI(int pointerId) const { return _dispatcher.IsOverUI(pointerId); }
    // Whether a raycast target of a screen canvas is at this screen point now.
    static bool IsScreenPointOverUI(Vec2 screen);
    // A focused input field takes the keyboard (also in the frame its Enter or Escape ended the edit):
    // game keys should be ignored meanwhile.
    bool IsTypingInUI() const;

    // Driver: whether a pointer pressing the object would click it, and where to press; the reason says
    // why not (hidden, covered, not interactable...).
    struct ClickCheck {
        bool ok = false;
        std::string reason;
        Vec2 point{0, 0};
    };
    ClickCheck CheckClickable(SceneObject& object);
    // Presses at the point at the next frame's events and releases it at the frame after.
    void QueueDriverClick(Vec2 point);
    bool DriverBusy() const { return !_driverQueue.empty(); }

    // --- interface size ---
    // Multiplies the scale of every screen canvas: 1 is the designed size, clamped to kMinUiScale..
    // kMaxUiScale (a value that is not a number keeps the current one).
    static constexpr float kMinUiScale = 0.75f;
    static constexpr float kMaxUiScale = 1.5f;
    void SetUiScale(float scale);
    float UiScale() const { return _uiScale; }

    // --- controller ---
    // While on, the d-pad moves a focus between the buttons and switches on screen in reading order (left
    // and right along a row, up and down to the nearest of the row above or below), the south button
    // presses the focused one as a click would, and the focused one is drawn with a ring. The game turns
    // it on while a screen has the pointer and the controller is not walking the player.
    void SetGamepadNavigation(bool on);
    bool GamepadNavigation() const { return _padNavigation; }
    // While captured (a screen waits for the next controller button) the d-pad and south button do nothing
    // here.
    void SetGamepadCaptured(bool captured) { _padCaptured = captured; }
    SceneObject* Focused() const { return _focused.Get(); }
    // Focuses this object when it can take the focus; false otherwise.
    bool Focus(SceneObject* object);
    enum class FocusMove { Next, Previous, Up, Down };
    // Moves the focus as the d-pad does; with nothing focused, focuses the first in reading order.
    void MoveFocus(FocusMove move);
    // What can take the focus now, in reading order.
    std::vector<SceneObject*> FocusCandidates();

    // The current engine's UI service, or null.
    static UiSystem* Current();
    // Adds the service to an engine that has none; returns it either way.
    static UiSystem& Ensure(Engine& engine);

private:
    std::vector<ScrollRect*> _scrollViews;  // this frame's, kept so the step allocates nothing
    void ProcessKeyboard();
    void ProcessGamepad();
    bool CanFocus(SceneObject& object);

    std::optional<Vec2> _screenOverride;
    PointerDispatcher _dispatcher;
    std::deque<PointerSample> _driverQueue;
    std::vector<int> _fingerIds;
    bool _mouseWasPresent = false;
    // Key repeat for the editing keys held down in a field.
    int _repeatKey = -1;
    float _repeatTimer = 0;
    std::int64_t _keyboardFrame = -1;
    InputSystem* _queriedInput = nullptr;
    bool _padNavigation = false;
    bool _padCaptured = false;
    float _uiScale = 1.0f;
    Ref<SceneObject> _focused;
};

}  // namespace engine::ui
