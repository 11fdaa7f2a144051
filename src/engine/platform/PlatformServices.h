#pragma once
#include "engine/platform/Window.h"

namespace engine {
class Engine;
}

namespace engine::platform {

struct RenderConfig {
    int samples = 4;  // multisampling of the scene
};

// Adds the input service (when missing), the window and the renderer to the engine, in that order.
// False, with the reason logged, when there is no display or GL; the engine is then left as it was
// apart from the input service.
bool AddWindowedServices(Engine& engine, const WindowConfig& window, const RenderConfig& render = {});

}  // namespace engine::platform
