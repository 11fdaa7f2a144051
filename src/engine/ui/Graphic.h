#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class RectTransform;

// Something the UI draws in its RectTransform. `color` is the authored colour and stays plain data;
// a selectable's press and hover colours go into the separate tint, which multiplies it when drawn.
class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether the pointer can hit it (and so whether it blocks what lies behind).
    bool raycastTarget = true;

    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = _tintTarget = tint; }
    // Fades the tint to a colour over unscaled seconds (instant for 0).
    void CrossFadeTint(const Color& target, float duration);
    void AdvanceTint(float unscaledDt);
    const Color& TintTarget() const { return _tintTarget; }

    RectTransform* GetRectTransform() const;

    void OnCreate() override;

    // Appends this graphic's triangles; rect is its RectTransform's rectangle in its own space.
    virtual void Populate(UiMeshBuilder& builder, const Rect& rect) = 0;
    // Whether a point of its own space counts as a hit (the rectangle by default).
    virtual bool HitTest(Vec2 local, const Rect& rect) const { return rect.Contains(local); }

private:
    Color _tint{1, 1, 1, 1};
    Color _tintFrom{1, 1, 1, 1};
    Color _tintTarget{1, 1, 1, 1};
    float _fadeDuration = 0;
    float _fadeElapsed = 0;
};

enum class ImageType : std::uint8_t { Simple, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

// A sprite, or a plain (possibly rounded) box in its colour. Filled images show fillAmount (0..1, values
// outside show as empty or full) of themselves: horizontal from the left (fillOrigin 0) or right (1),
// vertical from the bottom (0) or top (1), radial from the bottom (0), right (1), top (2) or left (3).
class Image : public Graphic {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    // Textured sprites keep their native proportions inside the rectangle.
    bool preserveAspect = false;
    // A shadow drawn under the image's shape (a button's lip with no softness, a card's shadow with some).
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0, -6};
    float shadowSoftness = 0;

    void Populate(UiMeshBuilder& builder, const Rect& rect) override;
    bool HitTest(Vec2 local, const Rect& rect) const override;

private:
    Rect DrawRect(const Rect& rect) const;
};

// A texture shown as it is (icons drawn by the renderer, portraits).
class RawImage : public Graphic {
public:
    TextureId texture = 0;
    Vec4 uv{0, 0, 1, 1};  // u0, v0 (top), u1, v1 (bottom)
    float cornerRadius = 0;

    void Populate(UiMeshBuilder& builder, const Rect& rect) override;
};

}  // namespace engine::ui
