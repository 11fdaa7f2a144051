/*
 * Draws small images from signed distance functions, which are negative inside a shape and
 * positive outside. Coordinates run from 0 to 1 with y up, while pixels are stored in rows from
 * the top. Each drawing call blends over what is already there, so calls go from back to front,
 * and the pixels become bytes only when the texture is taken. The shape functions keep no state
 * and can be combined inside the function handed to a layer.
 */
#include "game/content/ScreensArt.h"

#include <algorithm>
#include <cmath>

namespace game::art {

using engine::Color;
using engine::Vec2;

Painter::Painter(int size) : _size(size), _pixels(std::size_t(size) * size, Color::Clear()) {}

namespace {

// Source-over blending with straight alpha: the colour is divided by the resulting alpha, so a
// soft edge on a clear pixel keeps its full colour instead of darkening. Half coverage of opaque
// white over opaque black gives alpha 1 and grey 0.5.
Color Over(const Color& dst, const Color& src, float coverage) {
    const float a = src.a * coverage;
    if (a <= 0) return dst;
    const float outA = a + dst.a * (1 - a);
    if (outA <= 0) return Color::Clear();
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
}

}  // namespace

void Painter::Layer(const std::function<float(Vec2)>& distance, const Color& color) {
    const float px = 1.0f / _size;
    for (int ty = 0; ty < _size; ty += kTile) {
        const int yEnd = std::min(ty + kTile, _size);
        for (int tx = 0; tx < _size; tx += kTile) {
            const int xEnd = std::min(tx + kTile, _size);
            // One sample at the tile's centre bounds the whole tile: a shape's distance changes by
            // at most kSlope pixels a pixel, so a tile far outside stays clear and one deep inside is
            // fully covered, exactly as sampling each pixel would find.
            const Vec2 centre((tx + xEnd) * 0.5f * px, 1.0f - (ty + yEnd) * 0.5f * px);
            // Half the diagonal between the outermost pixel centres: a 16 by 16 tile gives
            // hypot(7.5, 7.5), about 10.6 pixels, before the slope factor.
            const float reach = kSlope * std::hypot((xEnd - tx - 1) * 0.5f, (yEnd - ty - 1) * 0.5f);
            const float dc = distance(centre) / px;
            if (dc - reach >= 0.5f) continue;
            const bool inside = dc + reach <= -0.5f;
            for (int y = ty; y < yEnd; ++y) {
                for (int x = tx; x < xEnd; ++x) {
                    Color& c = _pixels[std::size_t(y) * _size + x];
                    if (inside) {
                        c = Over(c, color, 1.0f);
                        continue;
                    }
                    // Rows from the top, shapes with y up.
                    const Vec2 p((x + 0.5f) * px, 1.0f - (y + 0.5f) * px);
                    // Dividing by the pixel size turns the distance into pixels, giving a ramp one
                    // pixel wide: 0.25 pixels outside the edge leaves 0.25 coverage.
                    const float d = distance(p) / px;
                    c = Over(c, color, std::clamp(0.5f - d, 0.0f, 1.0f));
                }
            }
        }
    }
}

void Painter::Outlined(const std::function<float(Vec2)>& distance, const Color& color, const Color& outline,
                       float width) {
    // The grown shape is filled whole, not as a ring, so it must come first and shows through a
    // translucent fill.
    Layer([&](Vec2 p) { return distance(p) - width; }, outline);
    Layer(distance, color);
}

void Painter::Shade(const std::function<Color(Vec2)>& shader) {
    const float px = 1.0f / _size;
    for (int y = 0; y < _size; ++y) {
        for (int x = 0; x < _size; ++x) {
            const Vec2 p((x + 0.5f) * px, 1.0f - (y + 0.5f) * px);
            Color& c = _pixels[std::size_t(y) * _size + x];
            c = Over(c, shader(p), 1.0f);
        }
    }
}

engine::TextureData Painter::Texture() const {
    engine::TextureData t;
    t.width = t.height = _size;
    t.repeat = false;
    t.pixels.resize(std::size_t(_size) * _size * 4);
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        const Color& c = _pixels[i];
        // Clamping keeps the cast in range and adding 0.5 rounds to nearest, so 0.5 becomes 128.
        t.pixels[i * 4 + 0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
        t.pixels[i * 4 + 1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
        t.pixels[i * 4 + 2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
        t.pixels[i * 4 + 3] = static_cast<std::uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255 + 0.5f);
    }
    return t;
}

float Circle(Vec2 p, Vec2 center, float radius) {
    return glm::length(p - center) - radius;
}

float RoundedBox(Vec2 p, Vec2 center, Vec2 half, float radius) {
    // With half (0.3, 0.2) and radius 0.05, a point 0.4 right of the centre gives q = (0.15,
    // -0.15) and a distance of 0.1.
    const Vec2 q = glm::abs(p - center) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Ellipse(Vec2 p, Vec2 center, Vec2 radii) {
    // Close enough near the edge, which is all the anti-aliasing needs.
    const Vec2 q = (p - center) / radii;
    const float k = glm::length(q);
    // The gradient below divides by k, so the exact centre is answered separately.
    if (k <= 0) return -std::min(radii.x, radii.y);
    const Vec2 gradient = q / (radii * k);
    return (k - 1) / std::max(glm::length(gradient), 1e-4f) * 1.0f;
}

float Star(Vec2 p, Vec2 center, float radius, float inner) {
    p -= center;
    const Vec2 k1(0.809016994375f, -0.587785252292f);
    const Vec2 k2(-k1.x, k1.y);
    // Mirroring folds all five points onto one half of the upward tip, leaving a single edge to
    // measure.
    p.x = std::abs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= radius;
    const Vec2 ba = inner * Vec2(-k1.y, k1.x) - Vec2(0, 1);
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, radius);
    const float s = p.y * ba.x - p.x * ba.y;
    return glm::length(p - ba * h) * (s < 0 ? -1.0f : 1.0f);
}

float Trapezoid(Vec2 p, Vec2 center, float r1, float r2, float he) {
    p -= center;
    const Vec2 k1(r2, he);
    const Vec2 k2(r2 - r1, 2.0f * he);
    p.x = std::abs(p.x);
    const Vec2 ca(p.x - std::min(p.x, p.y < 0 ? r1 : r2), std::abs(p.y) - he);
    // Nearest point on the slanted side, from the top corner at 0 to the bottom corner at 1.
    const Vec2 cb = p - k1 + k2 * std::clamp(glm::dot(k1 - p, k2) / glm::dot(k2, k2), 0.0f, 1.0f);
    const float s = (cb.x < 0 && ca.y < 0) ? -1.0f : 1.0f;
    return s * std::sqrt(std::min(glm::dot(ca, ca), glm::dot(cb, cb)));
}

float Rotated(Vec2 p, Vec2 center, float degrees, const std::function<float(Vec2)>& shape) {
    // The sample point turns backwards so that the shape appears turned counter-clockwise by the
    // given degrees.
    const float a = glm::radians(-degrees);
    const Vec2 d = p - center;
    const Vec2 r(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
    return shape(center + r);
}

}  // namespace game::art
