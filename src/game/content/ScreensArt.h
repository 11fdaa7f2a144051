#pragma once
#include <functional>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace game::art {

// Paints small RGBA pictures from signed distance shapes, one anti-aliased layer over another. Shape
// coordinates run 0..1 across the picture with y up.
class Painter {
public:
    explicit Painter(int size);
    // d(p) < 0 inside; the edge is one pixel soft. Pixels far from the edge are not sampled one by one.
    void Layer(const std::function<float(engine::Vec2)>& distance, const engine::Color& color);
    // The same shape grown by `width` in `color` first: an outline under the shape.
    void Outlined(const std::function<float(engine::Vec2)>& distance, const engine::Color& color,
                  const engine::Color& outline, float width);
    // Any per-pixel colour (gradients, rays), blended over.
    void Shade(const std::function<engine::Color(engine::Vec2)>& shader);
    engine::TextureData Texture() const;
    int Size() const { return _size; }

private:
    static constexpr int kTile = 8;
    // How fast any of our shapes' distances may change against the true distance; the wavy and
    // elliptic ones stay under 2.
    static constexpr float kSlope = 3.0f;
    int _size;
    std::vector<engine::Color> _pixels;
};

// Distance functions, in picture units.
float Circle(engine::Vec2 p, engine::Vec2 center, float radius);
float RoundedBox(engine::Vec2 p, engine::Vec2 center, engine::Vec2 half, float radius);
float Ellipse(engine::Vec2 p, engine::Vec2 center, engine::Vec2 radii);
// Five points, the top one up; inner is the ratio of the inner radius.
float Star(engine::Vec2 p, engine::Vec2 center, float radius, float inner);
// An isosceles trapezoid: half widths at the bottom and top, half height.
float Trapezoid(engine::Vec2 p, engine::Vec2 center, float bottomHalf, float topHalf, float halfHeight);
float Rotated(engine::Vec2 p, engine::Vec2 center, float degrees,
              const std::function<float(engine::Vec2)>& shape);

}  // namespace game::art
