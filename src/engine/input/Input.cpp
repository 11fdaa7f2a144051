/*
 * Gathers device events into a queue and turns them, once per frame, into state that the rest of
 * the program can query. PollEvents clears the previous frame's edges and deltas, lets the source
 * add events, applies the queue in order and then advances the smoothed keyboard axes. Between
 * polls the queries give steady answers, except where a release call changes the state directly.
 * The static Input functions forward to the current engine's InputSystem and return neutral
 * defaults when there is none.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Keyboard axes move towards their target at this rate per second and snap to 0 when reversed.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
// Pointer motion in pixels is scaled to the "Mouse X"/"Mouse Y" axes by this.
constexpr float kMouseAxisScale = 0.1f;
// The id of the finger that the left mouse button plays while _mouseAsFinger is on.
constexpr int kMouseFingerId = 0;

std::size_t Index(KeyCode key) {
    return static_cast<std::size_t>(key);
}
// Mouse buttons are kept as bits of an unsigned mask, one mask each for held, down and up.
unsigned Bit(MouseButton button) {
    return 1u << static_cast<unsigned>(button);
}

// At 3 per second and a dt of 0.1 a value moves 0.3 per step, so a full push takes about a third
// of a second. On reversal from 0.6 towards -1 it drops to 0 first and ends the step at -0.3,
// which makes turning round feel immediate.
float StepAxis(float value, float target, float dt) {
    if (target != 0.0f) {
        if (value != 0.0f && (value > 0) != (target > 0)) value = 0.0f;
        return math::MoveTowards(value, target, kAxisSensitivity * dt);
    }
    return math::MoveTowards(value, 0.0f, kAxisGravity * dt);
}

void WarnUnknownAxis(std::string_view name) {
    // Axes are often read every frame, so each unknown name is remembered and logged only the
    // first time.
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(name)).second)
        Log::Warning("Input axis " + std::string(name) + " is not set up");
}

}  // namespace

InputSystem::InputSystem() = default;

namespace {

// Larger than any screen a pointer crosses in one frame; beyond it a value is broken, not motion.
constexpr float kMaxPointerPixels = 1e6f;

// The finite test comes first and also rejects NaN; exactly 1e6 pixels in either direction still
// passes.
bool Sane(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::abs(v.x) <= kMaxPointerPixels &&
           std::abs(v.y) <= kMaxPointerPixels;
}

}  // namespace

void InputSystem::Queue(const InputEvent& event) {
    // Motion and positions feed the camera and the pointer: one NaN would poison them for the run.
    if (!Sane(event.delta) || (event.position && !Sane(*event.position))) {
        // Only the first refusal is logged, as a broken device could otherwise fill the log every
        // frame.
        if (!_warnedInsaneMotion)
            Log::Warning("Input: ignored pointer input that is not a finite, sane number of pixels (" +
                         std::to_string(event.delta.x) + ", " + std::to_string(event.delta.y) + ")");
        _warnedInsaneMotion = true;
        return;
    }
    _queue.push_back(event);
}

// Offers the event to the injector first. If that returns true the event counts as delivered and
// is not queued here, which would apply it twice if it also came back through the source;
// otherwise it joins the queue like a device event.
void InputSystem::Inject(const InputEvent& event) {
    if (!Sane(event.delta) || (event.position && !Sane(*event.position))) {
        Queue(event);  // refused there, with its warning
        return;
    }
    if (_injector && _injector(event)) {
        _injectedPending = true;
        return;
    }
    Queue(event);
}

void InputSystem::QueueKey(KeyCode key, bool down) {
    if (key == KeyCode::None || key >= KeyCode::Count) return;
    InputEvent e;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.key = key;
    Queue(e);
}

void InputSystem::QueueMouseButton(MouseButton button, bool down) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
    e.button = button;
    Queue(e);
}

// Without a position, Apply moves the pointer by the delta; with one, the position wins and the
// delta only feeds the motion sums.
void InputSystem::QueueMouseMotion(Vec2 delta, std::optional<Vec2> position) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMotion;
    e.delta = delta;
    e.position = position;
    Queue(e);
}

void InputSystem::QueueMouseWheel(Vec2 scroll) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseWheel;
    e.delta = scroll;
    Queue(e);
}

void InputSystem::QueueFinger(InputEvent::Kind kind, int fingerId, Vec2 position) {
    InputEvent e;
    e.kind = kind;
    e.fingerId = fingerId;
    e.position = position;
    Queue(e);
}

void InputSystem::QueueGamepadButton(GamepadButton button, bool down, int padId) {
    if (button == GamepadButton::None || button >= GamepadButton::Count) return;
    InputEvent e;
    e.kind = down ? InputEvent::Kind::GamepadButtonDown : InputEvent::Kind::GamepadButtonUp;
    e.padButton = button;
    e.padId = padId;
    Queue(e);
}

void InputSystem::QueueGamepadAxis(GamepadAxis axis, float value, int padId) {
    // Queue checks only delta and position, so a NaN axis value has to be stopped here; clamping
    // would let it through.
    if (axis >= GamepadAxis::Count || !std::isfinite(value)) return;
    InputEvent e;
    e.kind = InputEvent::Kind::GamepadAxisMotion;
    e.padAxis = axis;
    e.value = std::clamp(value, -1.0f, 1.0f);
    e.padId = padId;
    Queue(e);
}

void InputSystem::QueueGamepadConnection(int padId, bool connected) {
    InputEvent e;
    e.kind = connected ? InputEvent::Kind::GamepadAdded : InputEvent::Kind::GamepadRemoved;
    e.padId = padId;
    Queue(e);
}

// Button and axis state is shared by all pads, so this lets go of whatever any of them holds.
void InputSystem::ReleasePad() {
    // Copy the held buttons into the up edges before clearing them, or code waiting for a release
    // would see none.
    _padUp |= _padHeld;
    _padHeld.reset();
    _padAxes.fill(0.0f);
}

// Ends every held input as if it had been let go. The up edges last until the next PollEvents
// clears them. The smoothed keyboard axes are not zeroed here; they glide back to 0 in later
// polls. Events still waiting in the queue are kept and will be applied afterwards.
void InputSystem::ReleaseAll() {
    ReleasePad();
    _up |= _held;
    _held.reset();
    _mouseUp |= _mouseHeld;
    // This has to run while _mouseHeld still has the left bit. The mouse's finger thus ends
    // normally, and the loop below cancels only the others.
    if (_mouseAsFinger && (_mouseHeld & Bit(MouseButton::Left)))
        FingerEvent(InputEvent::Kind::FingerUp, kMouseFingerId, _mousePosition);
    _mouseHeld = 0;
    for (Finger& finger : _fingers)
        if (finger.phase != TouchPhase::Ended && finger.phase != TouchPhase::Canceled)
            finger.phase = TouchPhase::Canceled;
    _fingerLastPosition.clear();
}

void InputSystem::SetScreenSize(int width, int height) {
    // A window without area has no usable size, so the last good one stays in force.
    if (width <= 0 || height <= 0) return;
    if (width != _screenWidth || height != _screenHeight) {
        _mousePosition = {std::clamp(_mousePosition.x, 0.0f, float(width)),
                          std::clamp(_mousePosition.y, 0.0f, float(height))};
    }
    _screenWidth = width;
    _screenHeight = height;
}

void InputSystem::PollEvents() {
    // Last frame's edges and deltas end as this frame begins: whatever produced them was seen by one frame.
    _down.reset();
    _up.reset();
    _mouseDown = _mouseUp = 0;
    _padDown.reset();
    _padUp.reset();
    _mouseDelta = {0, 0};
    _scroll = {0, 0};
    // Finished fingers are kept through the frame in which they ended so readers can see that
    // phase, and are removed here.
    std::erase_if(_fingers, [](const Finger& f) {
        return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
    });
    for (Finger& finger : _fingers) {
        // Assume no movement until an event of this frame says otherwise.
        finger.phase = TouchPhase::Stationary;
        finger.delta = {0, 0};
    }

    if (_source) _source();
    // Cleared only after the source has run, so a pending injection stays marked until the source
    // has had its chance to fetch it.
    _injectedPending = false;
    while (!_queue.empty()) {
        // Taken by value because pop_front destroys the element that a reference would point to.
        const InputEvent event = _queue.front();
        _queue.pop_front();
        Apply(event);
    }
    // Runs after the queue so a key pressed this frame already moves its axis. Unscaled time keeps
    // the axes moving when game time is slowed or stopped.
    UpdateAxes(Time::UnscaledDeltaTime());
}

// Edges are set only when the held state changes, so a repeated key down gives no second press and
// a stray up gives no release. A tap that starts and ends within one poll leaves both edges set
// and the key not held.
void InputSystem::Apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::KeyDown:
            if (event.key == KeyCode::None || event.key >= KeyCode::Count) return;
            if (!_held.test(Index(event.key))) _down.set(Index(event.key));
            _held.set(Index(event.key));
            return;
        case Kind::KeyUp:
            if (event.key == KeyCode::None || event.key >= KeyCode::Count) return;
            if (_held.test(Index(event.key))) _up.set(Index(event.key));
            _held.reset(Index(event.key));
            return;
        case Kind::MouseDown:
            if (!(_mouseHeld & Bit(event.button))) _mouseDown |= Bit(event.button);
            _mouseHeld |= Bit(event.button);
            // _mousePosition is where the last motion left the pointer, so motion must be queued
            // before the click that depends on it.
            if (_mouseAsFinger && event.button == MouseButton::Left)
                FingerEvent(Kind::FingerDown, kMouseFingerId, _mousePosition);
            return;
        case Kind::MouseUp:
            if (_mouseHeld & Bit(event.button)) _mouseUp |= Bit(event.button);
            _mouseHeld &= ~Bit(event.button);
            if (_mouseAsFinger && event.button == MouseButton::Left)
                FingerEvent(Kind::FingerUp, kMouseFingerId, _mousePosition);
            return;
        case Kind::MouseMotion: {
            // The delta is summed unclamped while the position stops at the screen edge: at the
            // right border a move of +10 leaves x unchanged but still adds 10, so a camera can
            // keep turning.
            _mouseDelta += event.delta;
            const Vec2 next = event.position ? *event.position : _mousePosition + event.delta;
            _mousePosition = {std::clamp(next.x, 0.0f, float(_screenWidth)),
                              std::clamp(next.y, 0.0f, float(_screenHeight))};
            if (_mouseAsFinger && (_mouseHeld & Bit(MouseButton::Left)))
                FingerEvent(Kind::FingerMove, kMouseFingerId, _mousePosition);
            return;
        }
        case Kind::MouseWheel:
            _scroll += event.delta;
            return;
        case Kind::FingerDown:
        case Kind::FingerMove:
        case Kind::FingerUp:
            FingerEvent(event.kind, event.fingerId, event.position.value_or(_mousePosition));
            return;
        case Kind::GamepadButtonDown: {
            const auto i = static_cast<std::size_t>(event.padButton);
            // Zero is GamepadButton::None. The upper bound guards the bitset, whose set and test
            // throw when the index is out of range.
            if (i == 0 || i >= kButtonCount) return;
            if (!_padHeld.test(i)) _padDown.set(i);
            _padHeld.set(i);
            return;
        }
        case Kind::GamepadButtonUp: {
            const auto i = static_cast<std::size_t>(event.padButton);
            if (i == 0 || i >= kButtonCount) return;
            if (_padHeld.test(i)) _padUp.set(i);
            _padHeld.reset(i);
            return;
        }
        case Kind::GamepadAxisMotion:
            if (event.padAxis < GamepadAxis::Count)
                _padAxes[static_cast<std::size_t>(event.padAxis)] = std::clamp(event.value, -1.0f, 1.0f);
            return;
        case Kind::GamepadAdded:
            // A pad announced twice is listed once; otherwise the logged number of pads would be
            // too high.
            if (std::find(_pads.begin(), _pads.end(), event.padId) == _pads.end()) {
                _pads.push_back(event.padId);
                Log::Info("Game controller connected (" + std::to_string(_pads.size()) + " in use)");
            }
            return;
        case Kind::GamepadRemoved:
            // Removing an id that is not listed changes nothing, so it can't release buttons held
            // on a pad in use.
            if (std::erase(_pads, event.padId) > 0) {
                // What the unplugged pad held must not stay held.
                ReleasePad();
                Log::Info("Game controller disconnected (" + std::to_string(_pads.size()) + " left)");
            }
            return;
    }
}

// Keeps one entry per finger id and moves it through its phases. A down starts an entry, moves
// update it and an up marks it ended; the entry itself stays until the next PollEvents.
void InputSystem::FingerEvent(InputEvent::Kind kind, int id, Vec2 position) {
    using Kind = InputEvent::Kind;
    auto it = std::find_if(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.id == id; });
    if (kind == Kind::FingerDown) {
        if (it != _fingers.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled) {
            // A second down for a finger already down is a move.
            kind = Kind::FingerMove;
        } else {
            // A finger that ended earlier in this same poll is replaced by the new touch, so that
            // frame shows only Began for the id.
            if (it != _fingers.end()) _fingers.erase(it);
            _fingers.push_back({id, TouchPhase::Began, position, {0, 0}});
            _fingerLastPosition[id] = position;
            return;
        }
    }
    if (it == _fingers.end()) return;  // a move or up for a finger never seen going down
    const Vec2 last = _fingerLastPosition.count(id) ? _fingerLastPosition[id] : it->position;
    // Adds up over the frame: moves from 10 to 14 and then to 20 give 4 + 6 = 10. PollEvents
    // zeroes it for the next frame.
    it->delta += position - last;
    it->position = position;
    _fingerLastPosition[id] = position;
    if (kind == Kind::FingerUp) {
        it->phase = TouchPhase::Ended;
        _fingerLastPosition.erase(id);
    } else if (it->phase != TouchPhase::Began) {
        // A finger that began this frame keeps Began even if it has already moved, so readers
        // don't miss the start; its delta still counts.
        it->phase = TouchPhase::Moved;
    }
}

void InputSystem::UpdateAxes(float dt) {
    _horizontal = StepAxis(_horizontal, GetAxisRaw("Horizontal"), dt);
    _vertical = StepAxis(_vertical, GetAxisRaw("Vertical"), dt);
}

// The range test comes before the bitset access, so an out-of-range code reads as not held instead
// of throwing.
bool InputSystem::GetKey(KeyCode key) const {
    return key < KeyCode::Count && _held.test(Index(key));
}
bool InputSystem::GetKeyDown(KeyCode key) const {
    return key < KeyCode::Count && _down.test(Index(key));
}
bool InputSystem::GetKeyUp(KeyCode key) const {
    return key < KeyCode::Count && _up.test(Index(key));
}

// A name that matches no key reads as not held, without a warning.
bool InputSystem::GetKey(std::string_view name) const {
    auto key = KeyCodeFromName(name);
    return key && GetKey(*key);
}
bool InputSystem::GetKeyDown(std::string_view name) const {
    auto key = KeyCodeFromName(name);
    return key && GetKeyDown(*key);
}
bool InputSystem::GetKeyUp(std::string_view name) const {
    auto key = KeyCodeFromName(name);
    return key && GetKeyUp(*key);
}

bool InputSystem::GetButton(GamepadButton button) const {
    return button < GamepadButton::Count && _padHeld.test(static_cast<std::size_t>(button));
}
bool InputSystem::GetButtonDown(GamepadButton button) const {
    return button < GamepadButton::Count && _padDown.test(static_cast<std::size_t>(button));
}
bool InputSystem::GetButtonUp(GamepadButton button) const {
    return button < GamepadButton::Count && _padUp.test(static_cast<std::size_t>(button));
}

float InputSystem::GetGamepadAxis(GamepadAxis axis) const {
    return axis < GamepadAxis::Count ? _padAxes[static_cast<std::size_t>(axis)] : 0.0f;
}

// Applies one round dead zone to the whole stick rather than one per axis, so diagonals behave
// like straight pushes. The vertical axis is negated: a negative device value gives a positive y.
Vec2 InputSystem::GamepadStick(bool right) const {
    const Vec2 raw{GetGamepadAxis(right ? GamepadAxis::RightX : GamepadAxis::LeftX),
                   -GetGamepadAxis(right ? GamepadAxis::RightY : GamepadAxis::LeftY)};
    const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    // Leaving here for a centred stick also avoids dividing by a zero length below.
    if (length <= kStickDeadZone) return {0, 0};
    // Rescales so output starts at 0 on the edge of the dead zone instead of jumping. With a dead
    // zone of 0.2, a length of 0.6 would give 0.4 / 0.8 = 0.5. The cap holds corners, where the
    // raw length can exceed 1, to a length of 1.
    const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
    return raw * (scaled / length);
}

bool InputSystem::GetMouseButton(MouseButton button) const {
    return _mouseHeld & Bit(button);
}
bool InputSystem::GetMouseButtonDown(MouseButton button) const {
    return _mouseDown & Bit(button);
}
bool InputSystem::GetMouseButtonUp(MouseButton button) const {
    return _mouseUp & Bit(button);
}

// Exposes the ramp used by the built-in axes, so an axis driven by other keys can move in the same
// way.
float InputSystem::StepKeyAxis(float value, float target, float dt) {
    return StepAxis(value, target, dt);
}

// The unsmoothed value. Horizontal and Vertical read keys only, not the controller, and give -1, 0
// or 1: opposite keys cancel, and two keys for the same direction count once.
float InputSystem::GetAxisRaw(std::string_view name) const {
    auto pair = [this](KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
        float v = 0;
        if (GetKey(posA) || GetKey(posB)) v += 1;
        if (GetKey(negA) || GetKey(negB)) v -= 1;
        return v;
    };
    if (name == "Horizontal") return pair(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    if (name == "Vertical") return pair(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    // A sum of this frame's pixels, so 25 pixels read as 2.5. It is already an amount per frame
    // and should not be multiplied by the frame time.
    if (name == "Mouse X") return _mouseDelta.x * kMouseAxisScale;
    if (name == "Mouse Y") return _mouseDelta.y * kMouseAxisScale;
    if (name == "Mouse ScrollWheel") return _scroll.y * kMouseAxisScale;
    WarnUnknownAxis(name);
    return 0;
}

// The two keyboard axes return the value stepped in PollEvents, so repeated reads within a frame
// agree and do not advance it. Other names have no smoothing and use the raw value.
float InputSystem::GetAxis(std::string_view name) const {
    if (name == "Horizontal") return _horizontal;
    if (name == "Vertical") return _vertical;
    return GetAxisRaw(name);
}

// May return a finger that has already ended this frame, so check its phase. The next PollEvents
// can move or remove entries, so don't keep the pointer.
const Finger* InputSystem::FindFinger(int id) const {
    for (const Finger& f : _fingers)
        if (f.id == id) return &f;
    return nullptr;
}

// Any mode other than Locked makes the cursor visible again, even if SetCursorVisible had hidden
// it. To hide an unlocked cursor, set the mode first and the visibility second.
void InputSystem::SetCursorLockState(CursorLockMode mode) {
    _lockMode = mode;
    // A locked cursor is hidden, as players expect in a first-person view.
    _cursorVisible = mode != CursorLockMode::Locked;
    if (_cursorHandler) _cursorHandler(_lockMode, _cursorVisible);
}

void InputSystem::SetCursorVisible(bool visible) {
    _cursorVisible = visible;
    if (_cursorHandler) _cursorHandler(_lockMode, _cursorVisible);
}

void InputSystem::SetCursorHandler(std::function<void(CursorLockMode, bool)> handler) {
    _cursorHandler = std::move(handler);
    // A new handler is told the current state at once, so a mode chosen before it was attached
    // still takes effect. An empty handler detaches the old one.
    if (_cursorHandler) _cursorHandler(_lockMode, _cursorVisible);
}

// --- Input facade ---

InputSystem* Input::System() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Service<InputSystem>() : nullptr;
}

bool Input::GetKey(KeyCode key) {
    auto* s = System();
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    auto* s = System();
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    auto* s = System();
    return s && s->GetKeyUp(key);
}
bool Input::GetMouseButton(MouseButton button) {
    auto* s = System();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(MouseButton button) {
    auto* s = System();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(MouseButton button) {
    auto* s = System();
    return s && s->GetMouseButtonUp(button);
}
float Input::GetAxis(std::string_view name) {
    auto* s = System();
    return s ? s->GetAxis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    auto* s = System();
    return s ? s->GetAxisRaw(name) : 0.0f;
}
Vec2 Input::MousePosition() {
    auto* s = System();
    return s ? s->MousePosition() : Vec2{0, 0};
}
const std::vector<Finger>& Input::Fingers() {
    // Static because the function returns a reference, which must outlive the call even when there
    // is no input system.
    static const std::vector<Finger> kNone;
    auto* s = System();
    return s ? s->Fingers() : kNone;
}
bool Input::GetButton(GamepadButton button) {
    auto* s = System();
    return s && s->GetButton(button);
}
bool Input::GetButtonDown(GamepadButton button) {
    auto* s = System();
    return s && s->GetButtonDown(button);
}
bool Input::GetButtonUp(GamepadButton button) {
    auto* s = System();
    return s && s->GetButtonUp(button);
}
Vec2 Input::GamepadStick(bool right) {
    auto* s = System();
    return s ? s->GamepadStick(right) : Vec2{0, 0};
}
CursorLockMode Input::CursorLockState() {
    auto* s = System();
    return s ? s->CursorLockState() : CursorLockMode::None;
}
void Input::SetCursorLockState(CursorLockMode mode) {
    // Without an input system the request is dropped, not remembered for later.
    if (auto* s = System()) s->SetCursorLockState(mode);
}
int Input::ScreenWidth() {
    auto* s = System();
    // A plausible non-zero width, so layout code that divides by it still works without an engine;
    // ScreenHeight does the same with 720.
    return s ? s->ScreenWidth() : 1280;
}
int Input::ScreenHeight() {
    auto* s = System();
    return s ? s->ScreenHeight() : 720;
}

}  // namespace engine
