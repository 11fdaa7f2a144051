/*
 * Finds the current engine's renderer service, or gives null when no engine is current.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"

namespace engine {

Renderer* Renderer::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Service<Renderer>() : nullptr;
}

}  // namespace engine
