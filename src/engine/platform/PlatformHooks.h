#pragma once

#include <SDL.h>

#include <functional>

namespace engine::platform {

// Raw SDL events, before the game sees them; return true to swallow (ImGui when it wants input).
using EventHook = std::function<bool(const SDL_Event&)>;

// Drawing passes: world passes run inside the 3D pass with depth (world-space canvases), overlay passes
// after it (screen UI, then the debug console last).
struct DrawContext {
    int width, height;
    const float* viewProjection;  // column-major 4x4
};
using DrawHook = std::function<void(const DrawContext&)>;

int AddEventHook(EventHook);
int AddWorldPass(DrawHook);
// Lower orders draw first; the debug console uses the highest order so it stays on top.
int AddOverlayPass(DrawHook, int order);
void RemoveHook(int id);
// Runs once when the window is about to close, while its GL context is still current: whoever made GL
// objects (the UI renderer, the debug console) releases them here.
int AddShutdownHook(std::function<void()>);

// Used by the window and renderer to run the registered hooks.
namespace hooks {
// True when some hook swallowed the event.
bool DispatchEvent(const SDL_Event& event);
void RunWorldPasses(const DrawContext& context);
void RunOverlayPasses(const DrawContext& context);
void RunShutdown();
}  // namespace hooks

}  // namespace engine::platform
