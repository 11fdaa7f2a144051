#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine::ui {

// An axis-aligned rectangle: x, y is the lower-left corner (y grows upwards, as on screen).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 Size() const { return {width, height}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool Overlaps(const Rect& o) const {
        return o.x <= XMax() && o.XMax() >= x && o.y <= YMax() && o.YMax() >= y;
    }
    static Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    Rect Intersect(const Rect& o) const {
        const Vec2 lo = glm::max(Min(), o.Min());
        const Vec2 hi = glm::max(lo, glm::min(Max(), o.Max()));
        return MinMax(lo, hi);
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Insets from the four edges, as layout groups use them.
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static Padding All(float v) { return {v, v, v, v}; }
    static Padding Symmetric(float horizontal, float vertical) {
        return {horizontal, horizontal, vertical, vertical};
    }
};

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0, 0.5 or 1 across and down an anchor's box.
inline float AnchorX(TextAnchor a) {
    return static_cast<int>(a) % 3 * 0.5f;
}
inline float AnchorYFromTop(TextAnchor a) {
    return static_cast<int>(a) / 3 * 0.5f;
}

// A texture the UI can draw, by the renderer's id; 0 is the UI's own atlas (white and glyphs).
using TextureId = std::uint32_t;

// A picture for an image: a region of a texture, and optionally a rounded-box shape drawn crisply at any
// size (cornerRadius in the image's own units; a radius of half the smaller side makes a circle or a pill).
// border > 0 draws only a ring of that width; softness blurs the edge by that many units (shadows, glows).
// Sprites are plain values; the name tells them apart in tests and dumps.
struct Sprite {
    std::string name;
    TextureId texture = 0;
    Vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1
    float cornerRadius = 0;
    bool circle = false;  // radius follows the size: half the smaller side
    float border = 0;
    float softness = 0;
    Vec2 nativeSize{0, 0};

    bool IsShape() const { return circle || cornerRadius > 0 || border > 0 || softness > 0; }
    bool HasTexture() const { return texture != 0; }
    friend bool operator==(const Sprite&, const Sprite&) = default;

    static Sprite RoundedBox(std::string name, float radius) {
        Sprite s;
        s.name = std::move(name);
        s.cornerRadius = radius;
        return s;
    }
    static Sprite Circle(std::string name) {
        Sprite s;
        s.name = std::move(name);
        s.circle = true;
        return s;
    }
};

// Packs a colour into 8-bit RGBA, as the batch renderer stores it.
inline std::uint32_t PackColor(const Color& c) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return ch(c.r) | ch(c.g) << 8 | ch(c.b) << 16 | ch(c.a) << 24;
}

inline Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// "#RRGGBB" (alpha 1) or "#RRGGBBAA", as the text markup and the log colours write them.
std::string ToHex(const Color& c, bool withAlpha = false);
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace engine::ui
