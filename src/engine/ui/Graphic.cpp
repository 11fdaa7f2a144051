/*
 * Turns a sprite, plain box or raw texture into coloured polygons for the UI mesh, and fades the
 * tint of a graphic. Populate gets a rectangle in the graphic's own space; Image first narrows it
 * through DrawRect, which HitTest shares, so the area that takes the pointer matches the area the
 * image is fitted to. The fade is separate state: CrossFadeTint records its ends and length, and
 * the tint then moves only as AdvanceTint is fed elapsed time.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::OnCreate() {
    if (!Owner().Get<RectTransform>()) Owner().AddComponent<RectTransform>();
}

RectTransform* Graphic::GetRectTransform() const {
    return Owner().Get<RectTransform>();
}

void Graphic::CrossFadeTint(const Color& target, float duration) {
    // Asking again for the colour already aimed at changes nothing, so a caller may repeat the
    // request each frame without restarting the fade.
    if (target == _tintTarget) return;
    _tintTarget = target;
    if (duration <= 0) {
        _tint = target;
        _fadeDuration = 0;
        return;
    }
    // Starts from the tint shown now, so a new target in mid-fade doesn't make the colour jump.
    _tintFrom = _tint;
    _fadeDuration = duration;
    _fadeElapsed = 0;
}

// A positive _fadeDuration marks a running fade. With a duration of 0.2, the first 0.05 seconds
// give t = 0.25; a long frame is capped at 1, so it can't overshoot the target.
void Graphic::AdvanceTint(float unscaledDt) {
    if (_fadeDuration <= 0) return;
    _fadeElapsed += unscaledDt;
    const float t = std::min(1.0f, _fadeElapsed / _fadeDuration);
    _tint = Lerp(_tintFrom, _tintTarget, t);
    if (t >= 1) _fadeDuration = 0;
}

// Shrinks one side and centres the result. A square sprite in a 200 by 100 rectangle has aspect 1
// against 2, so the width becomes 100 and x moves right by 50. Without a texture or a positive
// native size there are no proportions to keep.
Rect Image::DrawRect(const Rect& rect) const {
    if (!preserveAspect || !sprite.HasTexture() || sprite.nativeSize.x <= 0 || sprite.nativeSize.y <= 0)
        return rect;
    const float aspect = sprite.nativeSize.x / sprite.nativeSize.y;
    Rect r = rect;
    if (rect.width / std::max(rect.height, 1e-6f) > aspect) {
        r.width = rect.height * aspect;
        r.x = rect.x + (rect.width - r.width) * 0.5f;
    } else {
        r.height = rect.width / aspect;
        r.y = rect.y + (rect.height - r.height) * 0.5f;
    }
    return r;
}

bool Image::HitTest(Vec2 local, const Rect& rect) const {
    return DrawRect(rect).Contains(local);
}

void Image::Populate(UiMeshBuilder& builder, const Rect& rect) {
    const Rect r = DrawRect(rect);
    if (r.width <= 0 || r.height <= 0) return;
    const std::uint32_t col = builder.Pack(color);
    const bool textured = sprite.HasTexture();
    const TextureId texture = textured ? sprite.texture : builder.Atlas();
    const Vec2 white = builder.WhiteUv();
    // Without a texture all corners sample the atlas's white point, which leaves the plain colour.
    const Vec4 uv = textured ? sprite.uv : Vec4(white.x, white.y, white.x, white.y);
    const bool shaped = sprite.IsShape();
    const UiShade shade = shaped ? UiShade::Shape : UiShade::Texture;

    ShapeInfo shape;
    shape.center = r.Center();
    shape.half = r.Size() * 0.5f;
    const float maxRadius = std::min(shape.half.x, shape.half.y);
    // Half the shorter side is the largest radius that fits: a circle sprite drawn at 100 by 60
    // gets 30.
    shape.radius = sprite.circle ? maxRadius : std::min(sprite.cornerRadius, maxRadius);
    shape.border = sprite.border;
    shape.softness = sprite.softness;

    // The texture coordinate of a point of the sprite's rectangle.
    auto uvAt = [&](Vec2 p) {
        // Positions are measured in the full rectangle r, so a partial fill crops the texture
        // instead of squeezing it. v is counted from the top edge.
        const float fx = (p.x - r.x) / r.width;
        const float fy = (r.YMax() - p.y) / r.height;
        return Vec2(uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy);
    };
    auto quad = [&](const Rect& q) {
        const UiPoint pts[4] = {{{q.XMin(), q.YMin()}, uvAt({q.XMin(), q.YMin()})},
                                {{q.XMax(), q.YMin()}, uvAt({q.XMax(), q.YMin()})},
                                {{q.XMax(), q.YMax()}, uvAt({q.XMax(), q.YMax()})},
                                {{q.XMin(), q.YMax()}, uvAt({q.XMin(), q.YMax()})}};
        builder.Polygon(pts, 4, col, shade, texture, shaped ? &shape : nullptr);
    };

    // Added before the image so that it lies beneath, and before the fill is looked at, so a
    // partly filled or empty image still has its whole shadow.
    if (shadowColor.a > 0) {
        ShapeInfo s = shape;
        s.center += shadowOffset;
        s.softness = shadowSoftness;
        const float grow = shadowSoftness;
        const Rect q{r.x + shadowOffset.x - grow, r.y + shadowOffset.y - grow, r.width + 2 * grow,
                     r.height + 2 * grow};
        builder.Quad(q, Vec4(white.x, white.y, white.x, white.y), builder.Pack(shadowColor), UiShade::Shape,
                     builder.Atlas(), &s);
    }

    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (type == ImageType::Simple || fill >= 1.0f) {
        Rect q = r;
        if (shaped && sprite.softness > 0) {
            // The blurred edge spreads outside the box.
            q = {r.x - sprite.softness, r.y - sprite.softness, r.width + 2 * sprite.softness,
                 r.height + 2 * sprite.softness};
        }
        quad(q);
        return;
    }
    if (fill <= 0) return;

    if (fillMethod == FillMethod::Horizontal) {
        Rect q = r;
        q.width = r.width * fill;
        if (fillOrigin == 1) q.x = r.XMax() - q.width;
        quad(q);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        Rect q = r;
        q.height = r.height * fill;
        if (fillOrigin == 1) q.y = r.YMax() - q.height;
        quad(q);
        return;
    }

    // Radial: a wedge from the centre, cut into one triangle per rectangle edge it crosses.
    constexpr float kPi = std::numbers::pi_v<float>;
    const float originAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};
    const float origin = originAngles[std::clamp(fillOrigin, 0, 3)];
    const float span = fill * 2 * kPi;
    // From the top (origin 2), clockwise, a fill of 0.25 has origin pi/2 and span pi/2, so the
    // interval is [0, pi/2], the upper right quarter.
    const float start =
        fillClockwise ? origin - span : origin;  // counter-clockwise interval [start, start+span]
    const Vec2 c = r.Center();
    const Vec2 h = r.Size() * 0.5f;
    auto boundary = [&](float a) {
        const Vec2 d(std::cos(a), std::sin(a));
        const float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    const float corner = std::atan2(h.y, h.x);
    // Each edge's angular span, counter-clockwise: right, top, left, bottom.
    const float edges[4][2] = {{-corner, corner},
                               {corner, kPi - corner},
                               {kPi - corner, kPi + corner},
                               {kPi + corner, 2 * kPi - corner}};
    for (const auto& e : edges) {
        // The interval can start near -5pi/2 or end near 3pi, so each edge is tried at four
        // whole-turn shifts. On a square, [0, pi/2] meets the right edge in [0, pi/4] and the top
        // in [pi/4, pi/2]: two triangles that meet at the corner instead of cutting it off.
        for (int k = -2; k <= 1; ++k) {
            const float e0 = e[0] + k * 2 * kPi;
            const float e1 = e[1] + k * 2 * kPi;
            const float a0 = std::max(e0, start);
            const float a1 = std::min(e1, start + span);
            if (a1 - a0 <= 1e-6f) continue;
            const Vec2 p0 = boundary(a0), p1 = boundary(a1);
            const UiPoint tri[3] = {{c, uvAt(c)}, {p0, uvAt(p0)}, {p1, uvAt(p1)}};
            builder.Polygon(tri, 3, col, shade, texture, shaped ? &shape : nullptr);
        }
    }
}

void RawImage::Populate(UiMeshBuilder& builder, const Rect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    const bool textured = texture != 0;
    const Vec2 white = builder.WhiteUv();
    const Vec4 q = textured ? uv : Vec4(white.x, white.y, white.x, white.y);
    if (cornerRadius > 0) {
        ShapeInfo shape;
        shape.center = rect.Center();
        shape.half = rect.Size() * 0.5f;
        // Capped at half the shorter side, so opposite corners can't overlap.
        shape.radius = std::min({cornerRadius, shape.half.x, shape.half.y});
        builder.Quad(rect, q, builder.Pack(color), UiShade::Shape, textured ? texture : builder.Atlas(),
                     &shape);
        return;
    }
    builder.Quad(rect, q, builder.Pack(color), UiShade::Texture, textured ? texture : builder.Atlas());
}

}  // namespace engine::ui
