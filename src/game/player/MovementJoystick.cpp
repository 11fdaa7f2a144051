#include "game/player/MovementJoystick.h"

#include "engine/core/Engine.h"

namespace game {

MovementJoystick* FindMovementJoystick() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return nullptr;
    return engine->FindFirst<MovementJoystick>(true);
}

}  // namespace game
