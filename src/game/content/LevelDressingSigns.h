#pragma once
#include <string_view>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace game {

// A picture of text on a background, for shop signs, posters and the menu board: '\n' starts a new
// line, lines are centred, and the text takes the largest size that keeps every line inside the margin
// (never over the border). Drawn from the UI font's atlas when it has pixels (in a window), else in a
// blocky 5 by 7 dot font.
engine::TextureData SignTexture(std::string_view text, const engine::Color& ink,
                                const engine::Color& background, int width, int height,
                                const engine::Color& border = engine::Color::Clear());

// The margin SignTexture keeps clear of text on each side, in pixels.
int SignMargin(int width, int height);

}  // namespace game
