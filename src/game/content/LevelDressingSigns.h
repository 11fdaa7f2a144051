#pragma once
#include <string_view>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace game {

// A picture with blocky capital letters on a background, for shop signs and the menu board. Letters
// are a 5 by 7 dot font scaled by `scale` dots per font dot; '\n' starts a new line, lines are centred.
engine::TextureData SignTexture(std::string_view text, const engine::Color& ink,
                                const engine::Color& background, int width, int height, int scale,
                                const engine::Color& border = engine::Color::Clear());

}  // namespace game
