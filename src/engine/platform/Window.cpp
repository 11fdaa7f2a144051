/*
 * Opens an SDL window with an OpenGL 3.3 core context and carries events between SDL and the input
 * service. Create does the steps that can stop the window from opening; the constructor then gives
 * the input service callbacks, among them Pump, which drains SDL's queue. Pump offers each event
 * to the registered hooks and turns what is left into queued input, a size update, a pause or a
 * quit. Inject goes the other way: it puts artificial input into SDL's queue, so that it comes
 * back through Pump.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <epoxy/gl.h>
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformHooks.h"
#include "engine/platform/SdlKeys.h"

namespace engine::platform {
namespace {
// SDL's touch ids are large numbers; the input keeps small ones, and 0 is the mouse acting as a finger.
int FingerIdFor(SDL_FingerID id) {
    // The remainder is 0 to 99999, so the result lies between 1 and 100000 and cannot be the
    // mouse's 0: id 1234567 gives 34568. Going through an unsigned type keeps a negative id from
    // giving a negative remainder.
    return static_cast<int>(static_cast<unsigned long long>(id) % 100000) + 1;
}

// SDL's A, B, X and Y become positions on the pad: bottom, right, left and top. A button with no
// counterpart here becomes None.
GamepadButton ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        default:
            return GamepadButton::None;
    }
}

// An axis with no counterpart gives nullopt, which tells Pump to drop the event.
std::optional<GamepadAxis> AxisFromSdl(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}
}  // namespace

std::unique_ptr<Window> Window::Create(Engine& engine, const WindowConfig& config) {
    // SDL counts how often a subsystem is started, so each later failure and the destructor must
    // give back this start exactly once.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    // These must be set before the window and context are made, because SDL reads them at that
    // moment. Multisampling is not asked for here; the sample count goes to the renderer.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // High DPI lets the drawable have more pixels than the window has units, which is why
    // UpdateSizes keeps two sizes. The desktop kind of fullscreen keeps the display's resolution.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!window) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error(std::string("Cannot create an OpenGL 3.3 context: ") + SDL_GetError());
        // Each failure undoes what was already made, in reverse order, before it returns null.
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // The version comes as major times ten plus minor, so 3.3 is 33 and 4.6 is 46. It is read from
    // the driver, so the context has to be current by now.
    if (epoxy_gl_version() < 33) {
        Log::Error("OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) +
                   "." + std::to_string(epoxy_gl_version() % 10));
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // From here the Window owns the SDL window, the context and the subsystem start, and its
    // destructor releases them.
    return std::unique_ptr<Window>(new Window(engine, window, context, config));
}

Window::Window(Engine& engine, SDL_Window* window, void* context, const WindowConfig& config)
    : _engine(engine), _window(window), _context(context), _fullscreen(config.fullscreen) {
    // The swap interval belongs to the current context, so the constructor relies on Create having
    // made it current.
    SetVsync(config.vsync);
    UpdateSizes();
    _input = engine.Service<InputSystem>();
    // Controllers already plugged in arrive as "added" events on the first pump.
    _controllersReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_controllersReady) Log::Warning(std::string("Game controllers unavailable: ") + SDL_GetError());
    if (_input) {
        // These callbacks hold a bare pointer to this window, so they may be called only while it
        // lives.
        _input->SetEventSource([this] { Pump(); });
        _input->SetInjector([this](const InputEvent& event) { return Inject(event); });
        _input->SetCursorHandler([this](CursorLockMode mode, bool visible) {
            // The wish is stored and not just applied, so that ApplyCursor can drop the lock when
            // focus goes and take it back when focus returns.
            _wantRelativeMouse = mode == CursorLockMode::Locked;
            _cursorVisible = visible;
            ApplyCursor();
        });
        // This is the diagonal DPI of the first display; when SDL cannot tell, the input service
        // keeps the value it has.
        float dpi = 0;
        if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) _input->SetScreenDpi(dpi);
    }
}

Window::~Window() {
    // The input service may already be gone (services close in the order they were added), so it is
    // left alone here; its event source dies with it.
    if (_context) {
        // This comes first because the shutdown hooks release GL objects, which needs the context
        // alive and current; it is deleted further down.
        SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
        hooks::RunShutdown();
    }
    if (_screenSaverDisabled) SDL_EnableScreenSaver();
    // Controllers must be closed while their subsystem is still running.
    for (auto& [id, controller] : _controllers) SDL_GameControllerClose(controller);
    _controllers.clear();
    if (_controllersReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_SetRelativeMouseMode(SDL_FALSE);
    // The context goes before its window and the video system last, the reverse of Create.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::SetVsync(bool vsync) {
    _vsync = vsync;
    // Adaptive vsync first, then plain; the offscreen driver may refuse both, which is fine.
    if (vsync) {
        // With -1 a frame that misses the refresh is shown at once instead of waiting for the next
        // one. SDL returns non-zero where that is not supported, and 1 then waits for each
        // refresh.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void Window::SetFullscreen(bool fullscreen) {
    // When SDL refuses, the flag keeps its old value, so the next toggle asks for the same switch
    // again.
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    _fullscreen = fullscreen;
    // The sizes are read again right away, without waiting for a resize event to come through the
    // queue.
    UpdateSizes();
}

// The window size is in the units of SDL's mouse coordinates and the drawable size in pixels: a
// 1280 by 720 window may have a 2560 by 1440 drawable. The input service gets the window size,
// since the pointer positions Pump queues use the same units.
void Window::UpdateSizes() {
    SDL_GetWindowSize(_window, &_width, &_height);
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    if (_input) _input->SetScreenSize(_width, _height);
}

void Window::ApplyCursor() {
    // The lock needs both the wish and the focus, so the pointer is free while the user works
    // elsewhere. While it is locked the cursor is hidden, whatever visibility was asked for.
    const bool relative = _wantRelativeMouse && HasFocus();
    SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(_cursorVisible && !relative ? SDL_ENABLE : SDL_DISABLE);
}

// An "added" event carries a device index, which can shift as devices come and go. The map is
// keyed by the instance id, which stays with the controller and is what its later events carry.
void Window::ControllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A negative id means the index is no longer valid. A known id means the controller is already
    // open, so a repeated event does not open it twice.
    if (id < 0 || _controllers.count(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("A game controller was plugged in but cannot be opened: ") + SDL_GetError());
        return;
    }
    _controllers[id] = controller;
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("Game controller: ") + (name ? name : "unnamed"));
    if (_input) _input->QueueGamepadConnection(id, true);
}

// An id that was never opened is ignored, so the input service hears of a disconnection only after
// the matching connection.
void Window::ControllerRemoved(int instanceId) {
    auto it = _controllers.find(instanceId);
    if (it == _controllers.end()) return;
    SDL_GameControllerClose(it->second);
    _controllers.erase(it);
    if (_input) _input->QueueGamepadConnection(instanceId, false);
}

void Window::ApplyPause() {
    const bool paused = !HasFocus();
    // Only a change gets past this line, so several window events in the same state lead to one
    // notification. The new state is stored before anything is called, so a nested call would stop
    // here too.
    if (paused == _pausedReported) return;
    _pausedReported = paused;
    if (paused && _input) _input->ReleaseAll();  // nothing stays held while another window has the keys
    ApplyCursor();
    _engine.NotifyAppPause(paused);
}

void Window::PollEvents() {
    // Without an input service nobody pumps for us.
    if (!_input) Pump();
    const bool wantAwake = Application::NeverSleep();
    // SDL is called only when the wish changes. The stored flag also tells the destructor whether
    // the screen saver has to be turned back on.
    if (wantAwake != _screenSaverDisabled) {
        if (wantAwake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
        _screenSaverDisabled = wantAwake;
    }
}

void Window::EndFrame() {
    _pumpedThisFrame = false;
}

void Window::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A swallowed event stops here, whatever its type: even a quit or a resize then has no
        // effect below.
        if (hooks::DispatchEvent(event)) continue;
        switch (event.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        _focused = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        _focused = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        _minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        _minimised = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateSizes();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        Application::Quit();
                        break;
                    default:
                        break;
                }
                // This runs after the inner switch, when the flags above are up to date, and does
                // nothing if the paused state is unchanged.
                ApplyPause();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The system's key repeat is dropped, so a held key gives one press and the
                // fullscreen key does not flip back and forth.
                if (event.key.repeat) break;
                const KeyCode key = KeyFromScancode(event.key.keysym.scancode);
                // The key comes from the action map, so a changed binding works here as well. It
                // is still queued below, so the input service sees the press too.
                if (event.type == SDL_KEYDOWN &&
                    ActionMap::Ensure(_engine).IsKeyOf(ActionMap::Fullscreen, key))
                    SetFullscreen(!_fullscreen);
                if (_input && key != KeyCode::None) _input->QueueKey(key, event.type == SDL_KEYDOWN);
                break;
            }
            case SDL_MOUSEMOTION:
                // SDL also makes mouse events out of touches. They are skipped because the finger
                // cases below already report the same touch.
                if (event.motion.which == SDL_TOUCH_MOUSEID || !_input) break;
                // Both y values are turned to run upwards: in a window 720 high, y 100 becomes
                // 620, and a move 5 down becomes -5. In relative mode only the movement has a
                // meaning, so no position is passed.
                _input->QueueMouseMotion(
                    {float(event.motion.xrel), float(-event.motion.yrel)},
                    SDL_GetRelativeMouseMode()
                        ? std::nullopt
                        : std::optional<Vec2>(Vec2{float(event.motion.x), float(_height - event.motion.y)}));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (event.button.which == SDL_TOUCH_MOUSEID || !_input) break;
                MouseButton button;
                // Any other button leaves the outer switch without being queued.
                if (event.button.button == SDL_BUTTON_LEFT)
                    button = MouseButton::Left;
                else if (event.button.button == SDL_BUTTON_RIGHT)
                    button = MouseButton::Right;
                else if (event.button.button == SDL_BUTTON_MIDDLE)
                    button = MouseButton::Middle;
                else
                    break;
                // The pointer is first put where the click happened, with no movement, so the
                // press lands there even if no motion event came before it.
                if (!SDL_GetRelativeMouseMode())
                    _input->QueueMouseMotion({0, 0},
                                             Vec2{float(event.button.x), float(_height - event.button.y)});
                _input->QueueMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Here the field is a device index; in the removal event below it is an instance
                // id.
                ControllerAdded(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                ControllerRemoved(event.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // Input from a controller that is not open is ignored, so buttons do not arrive
                // for one the input service was never told about.
                if (_input && _controllers.count(event.cbutton.which))
                    _input->QueueGamepadButton(ButtonFromSdl(event.cbutton.button),
                                               event.type == SDL_CONTROLLERBUTTONDOWN, event.cbutton.which);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (!_input || !_controllers.count(event.caxis.which)) break;
                // SDL's range is -32768 to 32767. Dividing by 32767 gives exactly 1 at the top but
                // slightly less than -1 at the bottom, which the maximum cuts back to -1.
                if (const auto axis = AxisFromSdl(event.caxis.axis))
                    _input->QueueGamepadAxis(*axis, std::max(-1.0f, event.caxis.value / 32767.0f),
                                             event.caxis.which);
                break;
            case SDL_MOUSEWHEEL:
                if (_input) _input->QueueMouseWheel({float(event.wheel.x), float(event.wheel.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!_input) break;
                // SDL gives touches as fractions of the window, measured from the top left. In a
                // 1280 by 720 window, (0.25, 0.25) becomes (320, 540).
                const Vec2 position{event.tfinger.x * _width, (1.0f - event.tfinger.y) * _height};
                const auto kind = event.type == SDL_FINGERDOWN ? InputEvent::Kind::FingerDown
                                  : event.type == SDL_FINGERUP ? InputEvent::Kind::FingerUp
                                                               : InputEvent::Kind::FingerMove;
                _input->QueueFinger(kind, FingerIdFor(event.tfinger.fingerId), position);
                break;
            }
            default:
                break;
        }
    }
    _pumpedThisFrame = true;
}

// True means only that SDL queued the event: the input service sees it when Pump next reads the
// queue, and a hook may swallow it first. False means that nothing was queued.
bool Window::Inject(const InputEvent& input) {
    SDL_Event event{};
    const Uint32 windowId = SDL_GetWindowID(_window);
    // SDL's y runs down from the top; ours runs up from the bottom.
    const Vec2 pointer = _input ? _input->MousePosition() : Vec2(0);
    switch (input.kind) {
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp: {
            const SDL_Scancode scancode = ScancodeFromKey(input.key);
            if (scancode == SDL_SCANCODE_UNKNOWN) return false;
            const bool down = input.kind == InputEvent::Kind::KeyDown;
            event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.windowID = windowId;
            event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.scancode = scancode;
            event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
            break;
        }
        case InputEvent::Kind::MouseDown:
        case InputEvent::Kind::MouseUp: {
            const bool down = input.kind == InputEvent::Kind::MouseDown;
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = windowId;
            // Anything but right or middle is sent as left.
            event.button.button = input.button == MouseButton::Right    ? SDL_BUTTON_RIGHT
                                  : input.button == MouseButton::Middle ? SDL_BUTTON_MIDDLE
                                                                        : SDL_BUTTON_LEFT;
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            // A button event needs a place, so the click goes where the input service has the
            // pointer now, rounded to whole units and with y flipped back.
            event.button.x = static_cast<Sint32>(std::lround(pointer.x));
            event.button.y = static_cast<Sint32>(std::lround(_height - pointer.y));
            break;
        }
        case InputEvent::Kind::MouseMotion: {
            // SDL counts whole pixels; the remainder is carried so that many small moves add up exactly.
            _injectedMotion += input.delta;
            // Truncating towards zero keeps the sign of the remainder. Two moves of 0.6 send 0 and
            // then 1, and 0.2 is carried on.
            const Vec2 whole{std::trunc(_injectedMotion.x), std::trunc(_injectedMotion.y)};
            _injectedMotion -= whole;
            // A position given by the caller wins; otherwise the pointer moves on by the whole
            // pixels being sent.
            const Vec2 target = input.position ? *input.position : pointer + whole;
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = windowId;
            // The position is held inside the window: in one 1280 wide, a target of 1300 becomes
            // 1279. The relative movement below is not cut, so looking around still works at the
            // edge.
            event.motion.x = static_cast<Sint32>(std::lround(std::clamp(target.x, 0.0f, float(_width - 1))));
            event.motion.y =
                static_cast<Sint32>(std::lround(_height - std::clamp(target.y, 0.0f, float(_height - 1))));
            event.motion.xrel = static_cast<Sint32>(whole.x);
            event.motion.yrel = static_cast<Sint32>(-whole.y);
            break;
        }
        default:
            return false;  // wheel and fingers go straight into the queue
    }
    return SDL_PushEvent(&event) == 1;
}

// With vsync on, this call may wait for the display, which then sets the pace of the frame loop.
void Window::Swap() {
    SDL_GL_SwapWindow(_window);
}

}  // namespace engine::platform
