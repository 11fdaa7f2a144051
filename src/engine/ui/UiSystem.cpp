/*
 * Turns the input service's state into pointer samples and keyboard input, and controller buttons
 * into clicks. Mouse, fingers and queued driver samples go through one dispatcher, whose selected
 * object then decides where the keys go. CheckClickable is the shared test of reach: focusing,
 * focus moves and south presses rely on it, and it answers by raycasting as a pointer would. A
 * south press calls no widget itself but queues a driver click, which the following PollEvents
 * calls play out as a touch. Focus, finger ids and queued samples live across frames and are
 * dropped when a scene unloads.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRaycaster.h"

namespace engine::ui {
namespace {

// Both in seconds: the wait before a held editing key first repeats, then the gap between repeats.
constexpr float kRepeatDelay = 0.45f;
constexpr float kRepeatInterval = 0.04f;

std::string Quoted(const SceneObject& o) {
    return "\"" + o.Name() + "\"";
}

// What a press on the object operates: its button (click handler), else whatever takes the press (a
// toggle switch).
SceneObject* PressTarget(SceneObject* object) {
    // Click is asked first, so where both kinds have a handler the click one counts.
    // CheckClickable compares these results to tell whether two objects belong to the same
    // control.
    if (SceneObject* click = PointerDispatcher::GetEventHandler(object, PointerEventKind::Click))
        return click;
    return PointerDispatcher::GetEventHandler(object, PointerEventKind::Down);
}

}  // namespace

UiSystem* UiSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->Service<UiSystem>() : nullptr;
}

// The engine owns the service it is given; a second call returns the one already there.
UiSystem& UiSystem::Ensure(Engine& engine) {
    if (UiSystem* s = engine.Service<UiSystem>()) return *s;
    return engine.AddService(std::make_unique<UiSystem>());
}

// The override wins over the input service, and the fixed size serves only when there is neither.
Vec2 UiSystem::ScreenSize() const {
    if (_screenOverride) return *_screenOverride;
    if (InputSystem* in = Input::System()) return {float(in->ScreenWidth()), float(in->ScreenHeight())};
    return {1920, 1080};
}

void UiSystem::Layout() {
    UiLayout::LayoutAll(ScreenSize());
}

// The focus is passed on only while gamepad navigation is on, so the ring disappears when it is
// turned off although _focused is kept.
void UiSystem::BuildDrawList(UiDrawList& out) {
    Layout();
    UiBatcher::Build(out, _padNavigation ? _focused.Get() : nullptr);
}

bool UiSystem::IsPointerOverUI() const {
    return _dispatcher.AnyOverUI();
}

bool UiSystem::IsScreenPointOverUI(Vec2 screen) {
    return UiRaycaster::Raycast(screen).object != nullptr;
}

// The frame stamp covers the frame in which a key ended the edit: by then the field may be
// unfocused or no longer selected, yet that key must not reach the game as well.
bool UiSystem::IsTypingInUI() const {
    const SceneObject* selected = _dispatcher.Selected();
    if (!selected) return _keyboardFrame == Time::FrameCount();
    const InputField* field = selected->Get<InputField>();
    return (field && field->IsFocused()) || _keyboardFrame == Time::FrameCount();
}

// Whatever points into the old scene goes: a click still queued would otherwise land on the next
// scene, and remembered fingers would be reported as vanished there. The interface scale, the
// screen override and the navigation switches stay.
void UiSystem::OnSceneUnloading(Scene&) {
    _dispatcher.Reset();
    _driverQueue.clear();
    _fingerIds.clear();
    _mouseWasPresent = false;
    _focused = nullptr;
}

void UiSystem::PollEvents() {
    // Raycasts and click checks below read the rectangles, so these must be current before the
    // first sample is processed.
    Layout();
    if (InputSystem* in = Input::System()) {
        // Touch input asks whether a finger is over an on-screen control.
        if (_queriedInput != in) {
            // Registered once for each input service, and again if the service is replaced. The
            // query is a static function, so it holds no pointer to this object.
            in->SetPointerOverUiQuery(&UiSystem::IsScreenPointOverUI);
            _queriedInput = in;
        }
        if (!in->MouseActsAsFinger()) {
            PointerSample mouse;
            mouse.id = kMousePointerId;
            mouse.present = in->CursorLockState() != CursorLockMode::Locked;
            mouse.position = in->MousePosition();
            mouse.down = in->GetMouseButtonDown(MouseButton::Left);
            mouse.up = in->GetMouseButtonUp(MouseButton::Left);
            mouse.scroll = in->MouseScrollDelta();
            // When the cursor becomes locked, one more sample goes out with present false, so the
            // dispatcher learns that the mouse left; after that none are sent until it is free
            // again.
            if (mouse.present || _mouseWasPresent) _dispatcher.Process(mouse);
            _mouseWasPresent = mouse.present;
        } else if (in->MouseScrollDelta() != Vec2(0)) {
            // The mouse is the finger; its wheel still scrolls what it is over.
            PointerEventData wheel;
            wheel.position = in->MousePosition();
            wheel.scrollDelta = in->MouseScrollDelta();
            PointerDispatcher::ExecuteHierarchy(UiRaycaster::Raycast(wheel.position).object,
                                                PointerEventKind::Scroll, wheel);
        }
        // Ids of the fingers still touching after this frame. A lifted one is left out, since it
        // has been forgotten already and must not be reported as vanished next time.
        std::vector<int> seen;
        for (const Finger& f : in->Fingers()) {
            PointerSample s;
            s.id = f.id;
            s.position = f.position;
            s.touch = true;
            s.down = f.phase == TouchPhase::Began;
            s.up = f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
            _dispatcher.Process(s);
            if (s.up)
                _dispatcher.Forget(f.id);
            else
                seen.push_back(f.id);
        }
        // A finger that vanished without a lift (focus lost) ends over nothing.
        for (int id : _fingerIds) {
            if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
            PointerSample gone;
            gone.id = id;
            gone.present = false;
            gone.touch = true;
            _dispatcher.Process(gone);
            _dispatcher.Forget(id);
        }
        _fingerIds = std::move(seen);
    }
    // One sample a frame, so the press and the release of a driver click fall in different frames,
    // like a real tap. This also runs without an input service.
    if (!_driverQueue.empty()) {
        const PointerSample s = _driverQueue.front();
        _driverQueue.pop_front();
        _dispatcher.Process(s);
        if (s.up) _dispatcher.Forget(s.id);
    }
    // After the pointers, so keys go to whatever is selected once this frame's presses are
    // handled. A click queued by ProcessGamepad has missed the queue step above and starts at the
    // next call.
    ProcessKeyboard();
    ProcessGamepad();
}

void UiSystem::SetUiScale(float scale) {
    // Tested before the clamp because std::clamp hands a NaN straight back. Infinities are ignored
    // too, not clamped to a limit.
    if (!std::isfinite(scale)) return;
    _uiScale = std::clamp(scale, kMinUiScale, kMaxUiScale);
}

void UiSystem::SetGamepadNavigation(bool on) {
    _padNavigation = on;
}

// One enabled handler that takes the focus is enough, but the object must also pass
// CheckClickable, so a covered or disabled widget cannot be focused.
bool UiSystem::CanFocus(SceneObject& object) {
    if (!object.IsActive()) return false;
    bool takes = false;
    for (Component* c : object.GetAll<Component>()) {
        const auto* handler = dynamic_cast<const PointerHandler*>(c);
        if (handler && c->IsEnabled() && handler->TakesGamepadFocus()) takes = true;
    }
    return takes && CheckClickable(object).ok;
}

std::vector<SceneObject*> UiSystem::FocusCandidates() {
    struct Candidate {
        SceneObject* object;
        Vec2 at;
    };
    // Each object appears once even when several of its components take the focus. The point kept
    // is the one CheckClickable found pressable, which for a partly covered widget is not its
    // centre.
    std::vector<Candidate> found;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return {};
    for (Component* c : engine->FindAll<Component>()) {
        const auto* handler = dynamic_cast<const PointerHandler*>(c);
        if (!handler || !c->IsEnabled() || !handler->TakesGamepadFocus()) continue;
        SceneObject* o = &c->Owner();
        if (std::any_of(found.begin(), found.end(), [o](const Candidate& k) { return k.object == o; }))
            continue;
        const ClickCheck check = CheckClickable(*o);
        if (check.ok) found.push_back({o, check.point});
    }
    // Reading order: rows from the top (y runs up), a row being centres within 24 px of each other.
    constexpr float kRow = 24;
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (std::abs(a.at.y - b.at.y) > kRow) return a.at.y > b.at.y;
        return a.at.x < b.at.x;
    });
    std::vector<SceneObject*> out;
    out.reserve(found.size());
    for (const Candidate& c : found) out.push_back(c.object);
    return out;
}

bool UiSystem::Focus(SceneObject* object) {
    if (!object || !CanFocus(*object)) return false;
    _focused = object;
    return true;
}

// Candidates are gathered afresh at each move, so widgets that opened or closed since the last one
// are accounted for. If the focused object is no longer among them, the first candidate gets the
// focus whatever the direction.
void UiSystem::MoveFocus(FocusMove move) {
    const std::vector<SceneObject*> all = FocusCandidates();
    if (all.empty()) {
        _focused = nullptr;
        return;
    }
    SceneObject* current = _focused.Get();
    const auto it = std::find(all.begin(), all.end(), current);
    if (it == all.end()) {
        _focused = all.front();
        return;
    }
    const std::size_t i = static_cast<std::size_t>(it - all.begin());
    if (move == FocusMove::Next) {
        _focused = all[(i + 1) % all.size()];
        return;
    }
    if (move == FocusMove::Previous) {
        // Adding the size first keeps the unsigned index from wrapping below zero: with three
        // candidates, Previous from 0 gives (0 + 2) % 3 = 2, the last one.
        _focused = all[(i + all.size() - 1) % all.size()];
        return;
    }
    // Up and down: the nearest in x of the closest row above or below; none there keeps the focus.
    auto centre = [this](SceneObject* o) { return CheckClickable(*o).point; };
    const Vec2 from = centre(current);
    constexpr float kRow = 24;
    SceneObject* best = nullptr;
    float bestRowGap = 0, bestDx = 0;
    for (SceneObject* o : all) {
        if (o == current) continue;
        const Vec2 p = centre(o);
        // Positive in the direction of travel, as y grows upwards. Candidates within kRow of the
        // current one, or behind it, are skipped.
        const float gap = move == FocusMove::Down ? from.y - p.y : p.y - from.y;
        if (gap <= kRow) continue;
        const float dx = std::abs(p.x - from.x);
        const bool closerRow = !best || gap < bestRowGap - kRow;
        // Gaps within kRow of each other count as one row, where the smaller x distance wins.
        // Going down from y 500, a widget at y 440 and 50 px aside (gap 60) loses to one at y 430
        // and 10 px aside (gap 70).
        const bool sameRowNearer = best && std::abs(gap - bestRowGap) <= kRow && dx < bestDx;
        if (closerRow || sameRowNearer) {
            best = o;
            bestRowGap = gap;
            bestDx = dx;
        }
    }
    if (best) _focused = best;
}

void UiSystem::ProcessGamepad() {
    InputSystem* in = Input::System();
    if (!_padNavigation || _padCaptured || !in) return;
    // A focus whose widget closed or went out of reach is dropped; the next d-pad press starts again.
    if (SceneObject* focused = _focused.Get(); focused && !CanFocus(*focused)) _focused = nullptr;
    // The d-pad comes before the south button, so when both go down in one frame the newly focused
    // widget is the one pressed.
    if (in->GetButtonDown(GamepadButton::DPadDown)) MoveFocus(FocusMove::Down);
    if (in->GetButtonDown(GamepadButton::DPadUp)) MoveFocus(FocusMove::Up);
    if (in->GetButtonDown(GamepadButton::DPadRight)) MoveFocus(FocusMove::Next);
    if (in->GetButtonDown(GamepadButton::DPadLeft)) MoveFocus(FocusMove::Previous);
    if (in->GetButtonDown(GamepadButton::South)) {
        SceneObject* focused = _focused.Get();
        // With nothing focused the south button only picks the first candidate; it takes another
        // press to click it.
        if (!focused) {
            MoveFocus(FocusMove::Next);
            return;
        }
        const ClickCheck check = CheckClickable(*focused);
        if (check.ok) QueueDriverClick(check.point);
    }
}

void UiSystem::ProcessKeyboard() {
    SceneObject* selected = _dispatcher.Selected();
    InputField* field = selected ? selected->Get<InputField>() : nullptr;
    InputSystem* in = Input::System();
    if (!field || !field->IsFocused() || !in) {
        // Forgets the held key, so that it does not go on repeating in a field that gains the
        // focus later.
        _repeatKey = -1;
        return;
    }
    const bool shift = in->GetKey(KeyCode::LeftShift) || in->GetKey(KeyCode::RightShift);
    const bool ctrl = in->GetKey(KeyCode::LeftControl) || in->GetKey(KeyCode::RightControl);
    KeyboardInput k;
    auto down = [&](KeyCode key) { return in->GetKeyDown(key); };
    if (!ctrl) {
        // Letters, and the digits below, are reached by offset, which needs their key codes to be
        // consecutive. Characters are added in the order of these checks, not of pressing: B and A
        // going down in the same frame type "ab".
        for (int i = 0; i < 26; ++i) {
            if (!down(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i))) continue;
            k.typed.push_back(static_cast<char>((shift ? 'A' : 'a') + i));
        }
        // Indexed by digit, as on a US keyboard: Shift+2 gives '@'. Keypad digits ignore Shift.
        static const char* shifted = ")!@#$%^&*(";
        for (int i = 0; i < 10; ++i) {
            if (down(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i)))
                k.typed.push_back(shift ? shifted[i] : static_cast<char>('0' + i));
            if (down(static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + i)))
                k.typed.push_back(static_cast<char>('0' + i));
        }
        const struct {
            KeyCode key;
            char plain, withShift;
        } symbols[] = {{KeyCode::Space, ' ', ' '},        {KeyCode::Period, '.', '>'},
                       {KeyCode::Comma, ',', '<'},        {KeyCode::Minus, '-', '_'},
                       {KeyCode::Equals, '=', '+'},       {KeyCode::Slash, '/', '?'},
                       {KeyCode::Semicolon, ';', ':'},    {KeyCode::Quote, '\'', '"'},
                       {KeyCode::KeypadPeriod, '.', '.'}, {KeyCode::KeypadMinus, '-', '-'},
                       {KeyCode::KeypadPlus, '+', '+'}};
        for (const auto& s : symbols)
            if (down(s.key)) k.typed.push_back(shift ? s.withShift : s.plain);
    } else if (down(KeyCode::A)) {
        k.selectAll = true;
    }
    k.submit = down(KeyCode::Return) || down(KeyCode::KeypadEnter);
    k.cancel = down(KeyCode::Escape);

    // Editing keys repeat while held.
    const KeyCode editing[] = {KeyCode::Backspace,  KeyCode::Delete, KeyCode::LeftArrow,
                               KeyCode::RightArrow, KeyCode::Home,   KeyCode::End};
    auto fire = [&](KeyCode key) {
        switch (key) {
            case KeyCode::Backspace:
                k.backspace = true;
                break;
            case KeyCode::Delete:
                k.deleteForward = true;
                break;
            case KeyCode::LeftArrow:
                k.left = true;
                break;
            case KeyCode::RightArrow:
                k.right = true;
                break;
            case KeyCode::Home:
                k.home = true;
                break;
            case KeyCode::End:
                k.end = true;
                break;
            default:
                break;
        }
    };
    // A fresh press acts at once and takes over the repeat from a key held earlier. If two go down
    // together both act, and the later one in the list repeats.
    for (KeyCode key : editing) {
        if (down(key)) {
            fire(key);
            _repeatKey = static_cast<int>(key);
            _repeatTimer = kRepeatDelay;
        }
    }
    if (_repeatKey >= 0) {
        const auto key = static_cast<KeyCode>(_repeatKey);
        if (!in->GetKey(key)) {
            _repeatKey = -1;
        } else if (!down(key)) {
            // Unscaled time, so slowing or pausing the game does not change the repeat. The
            // interval is added to what is left, not set, to keep the average rate: at 0.016 s a
            // frame the 29th step leaves -0.014, so the next repeat is due in 0.026 s.
            _repeatTimer -= Time::UnscaledDeltaTime();
            if (_repeatTimer <= 0) {
                fire(key);
                _repeatTimer += kRepeatInterval;
            }
        }
    }
    // Stamped before the field sees the keys, because handling them may end the edit and
    // IsTypingInUI must still hold for this frame.
    if (k.Any()) _keyboardFrame = Time::FrameCount();
    field->ProcessKeyboard(k);
}

void UiSystem::LateAdvance(float, float unscaledDt) {
    Layout();
    // Steps run over a copy, so a view enabled or disabled by a step does not disturb the loop;
    // the check below leaves out one switched off meanwhile.
    _scrollViews.assign(ScrollRect::Enabled().begin(), ScrollRect::Enabled().end());
    for (ScrollRect* view : _scrollViews)
        if (view->IsActiveAndEnabled()) view->LateStep(unscaledDt);
}

// The tests run in order and the first to fail gives the reason. The point is set only when ok is
// true.
UiSystem::ClickCheck UiSystem::CheckClickable(SceneObject& object) {
    ClickCheck r;
    const std::string name = Quoted(object);
    if (!object.IsActive()) {
        const SceneObject* off = &object;
        // The walk goes on to the top without stopping, so the reason names the highest inactive
        // ancestor, the one to switch on first.
        for (const SceneObject* o = &object; o; o = o->Parent())
            if (!o->IsActiveSelf()) off = o;
        r.reason = off == &object ? name + " is hidden (inactive)"
                                  : name + " is hidden: \"" + off->Path() + "\" is inactive";
        return r;
    }
    RectTransform* rt = object.Get<RectTransform>();
    Canvas* root = nullptr;
    // No early exit here either: the outermost canvas decides, not a nested one.
    for (SceneObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->Get<Canvas>()) root = c;
    if (!rt || !root) {
        r.reason = name + " is not on a screen canvas";
        return r;
    }
    if (!root->IsActiveAndEnabled()) {
        r.reason = name + " is hidden: its canvas is disabled";
        return r;
    }
    if (!root->IsScreenSpace()) {
        r.reason = name + " is on a world-space canvas, which takes no pointer";
        return r;
    }
    SceneObject* handler = PressTarget(&object);
    if (!handler) {
        r.reason = name + " has nothing to click (no enabled button)";
        return r;
    }
    // Asked of the handler, not the object: for a label inside a button it is the button that must
    // be interactable.
    if (const Selectable* s = handler->Get<Selectable>(); s && !s->IsInteractable()) {
        r.reason = name + " is not interactable";
        return r;
    }
    if (UiRaycaster::EffectiveAlpha(object) < 0.01f) {
        r.reason = name + " is hidden (fully transparent)";
        return r;
    }

    Layout();
    const Vec2 screen = ScreenSize();
    const Rect rect = rt->GetRect();
    const Mat4& toWorld = rt->GetTransform().LocalToWorld();
    // The centre first, then points spread over the rectangle: a partly covered button is still pressed
    // where it shows.
    const float fractions[] = {0.5f, 1.0f / 6.0f, 5.0f / 6.0f};
    SceneObject* cover = nullptr;
    bool onScreen = false;
    // Up to nine raycasts, middle row first. On a rectangle 120 wide the columns lie at 60, 20 and
    // 100 from its left edge.
    for (float fy : fractions) {
        for (float fx : fractions) {
            const Vec2 local(rect.x + rect.width * fx, rect.y + rect.height * fy);
            const Vec2 p = Vec2(toWorld * Vec4(local, 0, 1));
            if (p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) continue;
            onScreen = true;
            SceneObject* hit = UiRaycaster::Raycast(p).object;
            // The hit need not be the object itself: a button's background or label counts when a
            // press there reaches the same handler.
            if (hit && PressTarget(hit) == handler) {
                r.ok = true;
                r.point = p;
                return r;
            }
            // The first foreign hit is kept to name in the reason, should no point work.
            if (hit && !cover) cover = hit;
        }
    }
    if (!onScreen)
        r.reason = name + " is off screen";
    else if (cover)
        r.reason = name + " is covered by \"" + cover->Path() + "\"";
    else
        r.reason = name + " is hidden (nothing at its place takes the pointer)";
    return r;
}

// Sent as a touch under its own id, apart from the mouse; PollEvents forgets that id after the
// release. Two clicks queued together take four frames.
void UiSystem::QueueDriverClick(Vec2 point) {
    PointerSample press;
    press.id = kDriverPointerId;
    press.position = point;
    press.down = true;
    press.touch = true;
    PointerSample release = press;
    release.down = false;
    release.up = true;
    _driverQueue.push_back(press);
    _driverQueue.push_back(release);
}

}  // namespace engine::ui
