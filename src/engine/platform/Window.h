#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/EngineService.h"
#include "engine/math/Math.h"

struct SDL_Window;
struct _SDL_GameController;

namespace engine {
class Engine;
class InputSystem;
struct InputEvent;
}  // namespace engine

namespace engine::platform {

struct WindowConfig {
    std::string title = "Fry Day";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // tests and benchmarks that need no visible window
};

// The SDL window with its OpenGL 3.3 core context. It turns SDL's events into the input state (game
// controllers too, opened as they are plugged in and closed as they go), reports focus loss and minimising
// as an application pause, closing as quit, and the fullscreen action (F11) toggles fullscreen.
class Window : public EngineService {
public:
    // Null (with a log line) when no window or GL context can be had.
    static std::unique_ptr<Window> Create(Engine& engine, const WindowConfig& config);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const char* ServiceName() const override { return "Window"; }
    void PollEvents() override;
    void EndFrame() override;

    // Reads SDL's queue now; the input service calls it at the start of its own event step.
    void Pump();
    // Puts driver input into SDL's event queue, so it meets the hooks and keys that real input meets.
    bool Inject(const InputEvent& input);
    void Swap();

    int Width() const { return _width; }
    int Height() const { return _height; }
    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    bool IsFullscreen() const { return _fullscreen; }
    void SetFullscreen(bool fullscreen);
    void SetVsync(bool vsync);
    bool Vsync() const { return _vsync; }
    bool HasFocus() const { return _focused && !_minimised; }
    SDL_Window* Handle() const { return _window; }
    void* GlContext() const { return _context; }

private:
    Window(Engine& engine, SDL_Window* window, void* context, const WindowConfig& config);
    void UpdateSizes();
    void ApplyPause();
    void ApplyCursor();
    void ControllerAdded(int deviceIndex);
    void ControllerRemoved(int instanceId);

    Engine& _engine;
    InputSystem* _input = nullptr;
    Vec2 _injectedMotion{0};
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _width = 0, _height = 0;
    int _drawableWidth = 0, _drawableHeight = 0;
    bool _fullscreen = false;
    bool _vsync = true;
    bool _focused = true;
    bool _minimised = false;
    bool _pausedReported = false;
    bool _screenSaverDisabled = false;
    bool _pumpedThisFrame = false;
    bool _wantRelativeMouse = false;
    bool _cursorVisible = true;
    bool _controllersReady = false;
    std::map<int, _SDL_GameController*> _controllers;  // by joystick instance id
};

}  // namespace engine::platform
