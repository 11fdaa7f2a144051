#pragma once
#include "engine/core/Random.h"
#include "engine/math/Math.h"

namespace game {

struct RectExtensions {
    // A uniformly random point of the rectangle whose minimum corner is `position`.
    static engine::Vec2 GetRandomPointInRect(const engine::Vec2& position, const engine::Vec2& size) {
        return {engine::Random::Range(position.x, position.x + size.x),
                engine::Random::Range(position.y, position.y + size.y)};
    }
};

}  // namespace game
