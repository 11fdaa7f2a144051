#pragma once
#include <array>
#include <bitset>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace engine {

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class CursorLockMode { None, Locked, Confined };

// One finger on the screen this frame. Positions are pixels with the origin at the bottom left.
struct Finger {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};
    Vec2 delta{0};  // movement since the last frame, pixels
};

// A raw input happening, as a window or the automation driver reports it.
struct InputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMotion,
        MouseWheel,
        FingerDown,
        FingerMove,
        FingerUp,
        GamepadButtonDown,
        GamepadButtonUp,
        GamepadAxisMotion,
        GamepadAdded,
        GamepadRemoved
    };
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    MouseButton button = MouseButton::Left;
    Vec2 delta{0};                 // motion: relative movement (y up); wheel: scroll
    std::optional<Vec2> position;  // absolute pixel position (origin bottom left) where known
    int fingerId = 0;
    GamepadButton padButton = GamepadButton::None;
    GamepadAxis padAxis = GamepadAxis::LeftX;
    float value = 0;  // axis position: sticks -1..1 (y down, as controllers report it), triggers 0..1
    int padId = 0;    // which controller, for hot-plug
};

// The input state the game reads. Events are queued by whoever produces them (the SDL window, the
// automation driver, tests) and applied together at the start of the next frame, so a key pressed
// between frames is "down" for exactly the frame that follows.
class InputSystem : public EngineService {
public:
    InputSystem();
    const char* ServiceName() const override { return "Input"; }

    // --- feeding ---
    void Queue(const InputEvent& event);
    void QueueKey(KeyCode key, bool down);
    void QueueMouseButton(MouseButton button, bool down);
    // Relative motion in pixels, y up; the pointer position follows it inside the screen.
    void QueueMouseMotion(Vec2 delta, std::optional<Vec2> position = {});
    void QueueMouseWheel(Vec2 scroll);
    void QueueFinger(InputEvent::Kind kind, int fingerId, Vec2 position);
    void QueueGamepadButton(GamepadButton button, bool down, int padId = 0);
    void QueueGamepadAxis(GamepadAxis axis, float value, int padId = 0);
    void QueueGamepadConnection(int padId, bool connected);
    // Input from the automation driver. Where a window runs it sets an injector, so driver input takes the
    // window's own event path (its overlays, its keys such as F11) as real input does; elsewhere it is
    // queued directly.
    void Inject(const InputEvent& event);
    void SetInjector(std::function<bool(const InputEvent&)> injector) { _injector = std::move(injector); }
    // Whether events wait to be applied at the start of the next frame.
    bool HasPendingEvents() const { return !_queue.empty() || _injectedPending; }
    // Called at the start of every PollEvents, before the queue is applied; the window pumps its events here.
    void SetEventSource(std::function<void()> source) { _source = std::move(source); }
    // Drops every held key, button and finger (focus lost: nothing stays stuck down).
    void ReleaseAll();

    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    // Pixels per inch of the screen; touch deltas are scaled from it to a reference density.
    void SetScreenDpi(float dpi) { _dpi = dpi > 1 ? dpi : 96.0f; }
    float ScreenDpi() const { return _dpi; }

    // Where there is no touch screen the left mouse button and pointer act as one finger (id 0).
    void SetMouseActsAsFinger(bool enabled) { _mouseAsFinger = enabled; }
    bool MouseActsAsFinger() const { return _mouseAsFinger; }

    // --- keys and buttons ---
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool AnyKey() const { return _held.any() || _mouseHeld != 0; }
    bool GetMouseButton(MouseButton button) const;
    bool GetMouseButtonDown(MouseButton button) const;
    bool GetMouseButtonUp(MouseButton button) const;

    // --- game controllers ---
    // Every connected controller counts as one: a button is held while any pad holds it.
    bool GetButton(GamepadButton button) const;
    bool GetButtonDown(GamepadButton button) const;
    bool GetButtonUp(GamepadButton button) const;
    bool AnyButtonDown() const { return _padDown.any(); }
    // The raw axis, as last reported.
    float GetGamepadAxis(GamepadAxis axis) const;
    // A stick with y up, inside a radial dead zone of kStickDeadZone rescaled so it starts from 0 at its
    // edge; length at most 1.
    Vec2 GamepadStick(bool right) const;
    int GamepadCount() const { return static_cast<int>(_pads.size()); }
    static constexpr float kStickDeadZone = 0.2f;

    // --- axes ---
    // "Horizontal", "Vertical" (WASD and arrows, smoothed), "Mouse X", "Mouse Y" (pointer motion this frame
    // times 0.1), "Mouse ScrollWheel". Unknown names read 0 and are logged once.
    float GetAxis(std::string_view name) const;
    // The key axes' smoothing, for axes made of other keys: value moves towards target (-1..1) at 3 per
    // second, back to 0 at 3 per second, and snaps to 0 first when the direction reverses.
    static float StepKeyAxis(float value, float target, float dt);
    // Without smoothing: -1, 0 or 1 for the key axes.
    float GetAxisRaw(std::string_view name) const;

    // --- pointer ---
    Vec2 MousePosition() const { return _mousePosition; }
    Vec2 MouseDelta() const { return _mouseDelta; }
    Vec2 MouseScrollDelta() const { return _scroll; }

    // --- fingers ---
    const std::vector<Finger>& Fingers() const { return _fingers; }
    int TouchCount() const { return static_cast<int>(_fingers.size()); }
    const Finger* FindFinger(int id) const;

    // --- pointer over on-screen controls ---
    // The UI's pointer dispatcher answers whether a screen point lies over a control; without one, never.
    void SetPointerOverUiQuery(std::function<bool(Vec2)> query) { _overUi = std::move(query); }
    bool IsPointerOverUi(Vec2 screenPosition) const { return _overUi && _overUi(screenPosition); }

    // --- cursor ---
    void SetCursorLockState(CursorLockMode mode);
    CursorLockMode CursorLockState() const { return _lockMode; }
    void SetCursorVisible(bool visible);
    bool CursorVisible() const { return _cursorVisible; }
    // The window applies lock and visibility; headless nothing does, and the state is just kept.
    void SetCursorHandler(std::function<void(CursorLockMode, bool visible)> handler);

    void PollEvents() override;

private:
    void Apply(const InputEvent& event);
    void UpdateAxes(float dt);
    void FingerEvent(InputEvent::Kind kind, int id, Vec2 position);
    void ReleasePad();

    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

    std::function<void()> _source;
    std::function<bool(const InputEvent&)> _injector;
    bool _injectedPending = false;
    bool _warnedInsaneMotion = false;
    std::deque<InputEvent> _queue;
    std::bitset<kKeyCount> _held, _down, _up;
    unsigned _mouseHeld = 0, _mouseDown = 0, _mouseUp = 0;
    static constexpr std::size_t kButtonCount = static_cast<std::size_t>(GamepadButton::Count);
    std::bitset<kButtonCount> _padHeld, _padDown, _padUp;
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> _padAxes{};
    std::vector<int> _pads;
    Vec2 _mousePosition{640, 360};
    Vec2 _mouseDelta{0};
    Vec2 _scroll{0};
    std::vector<Finger> _fingers;
    std::map<int, Vec2> _fingerLastPosition;
    float _horizontal = 0, _vertical = 0;
    int _screenWidth = 1280, _screenHeight = 720;
    float _dpi = 96.0f;
    bool _mouseAsFinger = false;
    CursorLockMode _lockMode = CursorLockMode::None;
    bool _cursorVisible = true;
    std::function<void(CursorLockMode, bool)> _cursorHandler;
    std::function<bool(Vec2)> _overUi;
};

// The current engine's input, for game code. Without an input service everything reads as idle.
class Input {
public:
    static InputSystem* System();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButton(MouseButton button);
    static bool GetMouseButtonDown(MouseButton button);
    static bool GetMouseButtonUp(MouseButton button);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static Vec2 MousePosition();
    static const std::vector<Finger>& Fingers();
    static bool GetButton(GamepadButton button);
    static bool GetButtonDown(GamepadButton button);
    static bool GetButtonUp(GamepadButton button);
    static Vec2 GamepadStick(bool right);
    static CursorLockMode CursorLockState();
    static void SetCursorLockState(CursorLockMode mode);
    static int ScreenWidth();
    static int ScreenHeight();
};

}  // namespace engine
