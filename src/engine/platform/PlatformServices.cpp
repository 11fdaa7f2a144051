/*
 * Brings up the windowed side of the engine in order of need: the window's constructor looks up
 * the input service, and the renderer is created from the window.
 */
#include "engine/platform/PlatformServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/GlRenderer.h"
#include "engine/render/IconService.h"

namespace engine::platform {

bool AddWindowedServices(Engine& engine, const WindowConfig& windowConfig, const RenderConfig& render) {
    if (!engine.Service<InputSystem>()) engine.AddService(std::make_unique<InputSystem>());
    std::unique_ptr<Window> window = Window::Create(engine, windowConfig);
    if (!window) return false;
    std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(engine, *window, render.samples);
    if (!renderer) return false;
    // Nothing is added until both exist; if the renderer fails, the local pointer destroys the
    // window and the engine never holds it.
    engine.AddService(std::move(window));
    engine.AddService<Renderer>(std::move(renderer));
    if (!engine.Service<IconService>()) engine.AddService(std::make_unique<IconService>());
    return true;
}

}  // namespace engine::platform
