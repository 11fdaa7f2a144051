#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// RGBA8 pixels, rows from the top.
struct TextureData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    bool nearest = false;  // pixel-art look: no filtering
    bool repeat = true;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
};

using TextureHandle = std::uint32_t;  // 0: none

// Every texture of the process. A texture's version goes up when its pixels are replaced (icons drawn
// after start-up), so the renderer uploads it again.
class TextureLibrary {
public:
    static TextureHandle Add(TextureData texture, std::string name = {});
    // A texture whose pixels are made the first time anyone reads them, so pictures that are never
    // drawn (a headless run, a screen not shown yet) cost nothing.
    static TextureHandle AddPainted(std::function<TextureData()> paint, std::string name = {});
    static void Replace(TextureHandle handle, TextureData texture);
    static const TextureData* Get(TextureHandle handle);
    static unsigned Version(TextureHandle handle);
    static TextureHandle Find(std::string_view name);
};

// Procedural pictures for the low-poly look.
namespace textures {
// Square tiles with grout lines, alternating two colours like a diner floor.
TextureData Checker(const Color& a, const Color& b, int tiles = 2, int size = 64,
                    const Color& grout = Color::Clear());
// Horizontal planks or stripes.
TextureData Stripes(const Color& a, const Color& b, int stripes = 4, int size = 64);
// Soft brick or tile wall with mortar lines.
TextureData Bricks(const Color& brick, const Color& mortar, int rows = 4, int size = 64);
// A tiny deterministic noise over a base colour (wood, plaster).
TextureData Grain(const Color& base, float strength, unsigned seed, int size = 64);
}  // namespace textures

}  // namespace engine
