/*
 * Builds UI widgets out of scene objects and components, and paints the small pictures they show.
 * Widgets start as a child object with a RectTransform, which is then either stretched over its
 * parent or placed at a fixed size; a caller may place it again afterwards. Button, toggle and
 * slider put their parts in their starting state first and subscribe the caller's handler last, so
 * building a widget does not report a change. Pictures are shared through the texture library
 * under "ui/" plus their name, so the name alone decides whether a texture is reused.
 */
#include "game/content/ScreensKit.h"

#include <cmath>
#include <numbers>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/ScreensArt.h"
#include "game/ui/ButtonFeedback.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/UiTheme.h"

namespace game::kit {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using namespace engine::ui;
using Palette = UiTheme::Palette;

namespace {

// Adds the RectTransform at once, which is why the builders below dereference Get<RectTransform>()
// without a check. The parent must belong to a scene, since the child is created through it.
SceneObject& Child(SceneObject& parent, const std::string& name) {
    SceneObject& o = parent.GetScene()->CreateObject(name, &parent);
    o.AddComponent<RectTransform>();
    return o;
}

// Scales the three colour channels and keeps alpha: with f = 0.75 a channel of 0.8 becomes 0.6.
// Nothing is clamped, so f is expected to lie in 0..1.
Color Darker(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

}  // namespace

// On a hit neither `size` nor `paint` is used for the texture, so a different picture, or the same
// one at another size, needs a name of its own. SolidSprite uses the same "ui/" keys, so names
// must differ between the two as well.
Sprite CachedPicture(const std::string& name, int size, const std::function<void(art::Painter&)>& paint) {
    const std::string key = "ui/" + name;
    engine::TextureHandle texture = engine::TextureLibrary::Find(key);
    if (!texture) {
        // The closure copies `size` and `paint`, so it stays usable even if it runs after this
        // call has returned. For the same reason `paint` must not hold references to its caller's
        // locals.
        texture = engine::TextureLibrary::AddPainted(
            [size, paint] {
                art::Painter painter(size);
                paint(painter);
                return painter.Texture();
            },
            key);
    }
    Sprite s;
    s.name = name;
    s.texture = texture;
    // Taken from the argument rather than from the texture, so callers that share a name must pass
    // the same size.
    s.nativeSize = {float(size), float(size)};
    return s;
}

// Has no parent object: the canvas is a root of the scene, and screens are added below it.
SceneObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
    SceneObject& o = scene.CreateObject(name);
    o.AddComponent<RectTransform>();
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.referenceResolution = {1920, 1080};
    canvas.matchWidthOrHeight = 0.5f;
    return o;
}

// The basis of boxes, labels and panels. It covers the whole parent, so a caller who wants a
// smaller area calls Place on the result, which replaces the stretch.
SceneObject& Node(SceneObject& parent, const std::string& name) {
    SceneObject& o = Child(parent, name);
    o.Get<RectTransform>()->Stretch();
    return o;
}

// The shown state is applied last, after the panel's components are on the object. The cursor
// component is present only when asked for, so a panel without it has no say over the cursor.
SceneObject& Panel(SceneObject& parent, const std::string& name, UIPanel::Kind kind, bool shown,
                   bool freesCursor) {
    SceneObject& o = Node(parent, name);
    o.AddComponent<UIPanel>().kind = kind;
    if (freesCursor) o.AddComponent<UICursorRelease>();
    o.SetActive(shown);
    return o;
}

// Accepts objects made with or without a RectTransform and adds one where it is missing, so it
// works on plain scene objects too.
RectTransform& Place(SceneObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransform* rt = object.Get<RectTransform>();
    if (!rt) rt = &object.AddComponent<RectTransform>();
    rt->Place(anchor, position, size);
    return *rt;
}

// The sign of `radius` picks the shape: below zero a circle sprite, above zero a rounded box, and
// exactly zero leaves the image's default sprite in place.
Image& Box(SceneObject& parent, const std::string& name, const Color& color, float radius) {
    SceneObject& o = Node(parent, name);
    Image& image = o.AddComponent<Image>();
    image.color = color;
    if (radius < 0)
        image.sprite = Sprite::Circle("Pill");
    else if (radius > 0)
        image.sprite = Sprite::RoundedBox("Rounded", radius);
    return image;
}

// Softness is set after Box has assigned the sprite, because assigning a sprite later would
// overwrite it. The image ignores the pointer so that it cannot take clicks meant for what lies
// around it.
Image& Shadow(SceneObject& parent, const std::string& name, float radius, float softness, Vec2 offset) {
    Image& image = Box(parent, name, Palette::Shadow, radius);
    image.sprite.softness = softness;
    image.raycastTarget = false;
    image.Owner().Get<RectTransform>()->SetAnchoredPosition(offset);
    return image;
}

// The shadow belongs to the face image itself, so the card is a single object and moving or
// resizing it takes the shadow along. Content is added as children of the returned object.
SceneObject& Card(SceneObject& parent, const std::string& name, Vec2 size, const Color& color) {
    SceneObject& card = Child(parent, name);
    card.Get<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, size);
    Image& face = card.AddComponent<Image>();
    face.color = color;
    face.sprite = Sprite::RoundedBox("Card", UiTheme::Radius::Large);
    face.shadowColor = Palette::Shadow;
    // UI y grows upwards, so the negative offset drops the shadow below the card.
    face.shadowOffset = {0, -14};
    face.shadowSoftness = 22;
    return card;
}

// Sets raycastTarget explicitly because catching the pointer is the point of this layer; without
// it, presses would reach the widgets behind.
Image& Dim(SceneObject& parent) {
    Image& dim = Box(parent, "Dim", Palette::Dim, 0);
    dim.raycastTarget = true;
    return dim;
}

Text& Label(SceneObject& parent, const std::string& name, const std::string& text, float size,
            const Color& color, TextAnchor alignment, bool bold) {
    SceneObject& o = Node(parent, name);
    Text& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    t.bold = bold;
    return t;
}

// Relies on the naming in MakeButton: a button called "Buy" has a child called "Buy Label".
// Renaming the button object afterwards breaks the lookup, and a button made with an empty label
// has no such child; both give null.
Text* ButtonLabel(SceneObject& button) {
    if (SceneObject* label = button.FindChild(button.Name() + " Label")) return label->Get<Text>();
    return nullptr;
}

// The size and centred position are only a start, and callers move the button with Place. The
// style decides face colour, shadow colour and text colour; Round also swaps the sprite and uses
// larger heading text.
Button& MakeButton(SceneObject& parent, const std::string& name, const std::string& label, ButtonStyle style,
                   std::function<void()> onClick) {
    SceneObject& o = Child(parent, name);
    o.Get<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {420, UiTheme::ButtonHeight});
    Image& face = o.AddComponent<Image>();
    face.sprite = Sprite::RoundedBox("Button", UiTheme::Radius::Medium);
    Color text = Palette::OnDark;
    float textSize = UiTheme::Type::Label;
    switch (style) {
        case ButtonStyle::Primary:
            face.color = Palette::Brand;
            face.shadowColor = Palette::BrandDark;
            break;
        case ButtonStyle::Accent:
            face.color = Palette::Accent;
            face.shadowColor = Palette::AccentDark;
            text = Palette::Ink;
            break;
        case ButtonStyle::Secondary:
            face.color = Palette::Card;
            face.shadowColor = Color::Hex(0xD8C9B4);
            text = Palette::Ink;
            break;
        case ButtonStyle::Danger:
            face.color = Palette::Danger;
            face.shadowColor = Darker(Palette::Danger, 0.75f);
            break;
        case ButtonStyle::Round:
            face.color = Palette::Pill;
            face.sprite = Sprite::Circle("Round Button");
            textSize = UiTheme::Type::Heading;
            break;
        case ButtonStyle::Ghost:
            // Zero alpha draws nothing, but the Image has to exist because the Button takes it as
            // its target graphic below.
            face.color = Color(1, 1, 1, 0);
            text = Palette::InkSoft;
            break;
    }
    face.shadowOffset = {0, -7};
    Button& button = o.AddComponent<Button>();
    button.targetGraphic = &face;
    // The three tints are greys with equal red, green and blue, so they bring no hue of their own
    // and one set serves every style.
    button.colors.highlightedColor = {0.94f, 0.94f, 0.94f, 1};
    button.colors.pressedColor = {0.84f, 0.84f, 0.84f, 1};
    button.colors.disabledColor = {0.72f, 0.72f, 0.72f, 0.55f};
    o.AddComponent<ButtonFeedback>();
    // The label's name must keep this form, as ButtonLabel searches for it. An empty label creates
    // no text object at all.
    if (!label.empty())
        Label(o, name + " Label", label, textSize, text, TextAnchor::MiddleCenter, true).wrap = false;
    // An empty std::function throws when called, so it is not subscribed.
    if (onClick) button.OnClick.Subscribe(std::move(onClick));
    return button;
}

// Starts in the off look: off sprite on the track and the knob at -30. The track is 124 wide and
// the knob 52, so at +30 the knob's right edge is at 56 and leaves 6 units to the track's end at
// 62; the off side mirrors this.
ToggleButton& MakeToggle(SceneObject& parent, const std::string& name, std::function<void(bool)> onChange) {
    SceneObject& o = Child(parent, name);
    o.Get<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {124, 64});
    Image& track = o.AddComponent<Image>();
    ToggleButton& toggle = o.AddComponent<ToggleButton>();
    toggle.toggleMainImage = &track;
    // SolidSprite caches by name, so all toggles share these two textures.
    toggle.toggleMainOn = SolidSprite("Toggle On", Palette::Success, true);
    toggle.toggleMainOff = SolidSprite("Toggle Off", Palette::ToggleOff, true);
    track.sprite = toggle.toggleMainOff;

    // The two end objects carry no image and have zero size; they only mark where the knob rests.
    // Moving the knob's travel means moving these and the knob's own start position.
    SceneObject& off = Child(o, "Knob Off");
    off.Get<RectTransform>()->Place({0.5f, 0.5f}, {-30, 0}, {0, 0});
    SceneObject& on = Child(o, "Knob On");
    on.Get<RectTransform>()->Place({0.5f, 0.5f}, {30, 0}, {0, 0});
    SceneObject& knob = Child(o, "Knob");
    knob.Get<RectTransform>()->Place({0.5f, 0.5f}, {-30, 0}, {52, 52});
    Image& knobImage = knob.AddComponent<Image>();
    knobImage.sprite = Sprite::Circle("Knob");
    knobImage.shadowColor = Color(0, 0, 0, 0.22f);
    knobImage.shadowOffset = {0, -3};
    knobImage.shadowSoftness = 4;
    knobImage.raycastTarget = false;
    toggle.toggleKnob = &knob;
    toggle.knobOnPosition = &on;
    toggle.knobOffPosition = &off;
    if (onChange) toggle.OnValueChange.Subscribe(std::move(onChange));
    return toggle;
}

// Assembled from a transparent strip that takes the pointer, a track, a fill and a handle; the
// visible parts all ignore the pointer so that the strip receives it.
Slider& MakeSlider(SceneObject& parent, const std::string& name, float minValue, float maxValue,
                   std::function<void(float)> onChange) {
    SceneObject& o = Child(parent, name);
    o.Get<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {380, 56});
    // The whole strip takes the pointer, not only the thin track.
    Image& hit = o.AddComponent<Image>();
    hit.color = Color(1, 1, 1, 0);
    Slider& slider = o.AddComponent<Slider>();

    Image& track = Box(o, "Track", Palette::Line, -1);
    // The strip is 56 high, and 21 off the top and bottom leaves a track 14 high.
    track.Owner().Get<RectTransform>()->Stretch({0, 0, 21, 21});
    track.raycastTarget = false;

    // The handle's centre runs from one end of the track to the other, inside it; the fill ends under it.
    SceneObject& fillArea = Node(o, "Fill Area");
    // The right inset of 22 equals the handle area's. At half value the fill is 358 / 2 = 179 long
    // while the handle's centre is at 22 + 336 / 2 = 190, so the fill's end stays hidden under a
    // handle reaching from 168 to 212.
    fillArea.Get<RectTransform>()->Stretch({0, 22, 21, 21});
    Image& fill = Box(fillArea, "Fill", Palette::Brand, -1);
    fill.raycastTarget = false;

    SceneObject& handleArea = Node(o, "Handle Slide Area");
    handleArea.Get<RectTransform>()->Stretch({22, 22, 0, 0});
    SceneObject& handle = Child(handleArea, "Handle");
    RectTransform& hrt = *handle.Get<RectTransform>();
    // Anchored to the left edge over the full height, so the size delta's y is relative to the
    // parent: 56 - 12 = 44, equal to the width, which keeps the handle round.
    hrt.SetAnchors({0, 0}, {0, 1});
    hrt.SetPivot({0.5f, 0.5f});
    hrt.SetSizeDelta({44, -12});
    hrt.SetAnchoredPosition({0, 0});
    Image& knob = handle.AddComponent<Image>();
    knob.sprite = Sprite::Circle("Slider Handle");
    knob.shadowColor = Color(0, 0, 0, 0.25f);
    knob.shadowOffset = {0, -3};
    knob.shadowSoftness = 4;
    knob.raycastTarget = false;
    SceneObject& dot = Child(handle, "Dot");
    dot.Get<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {16, 16});
    Image& dotImage = dot.AddComponent<Image>();
    dotImage.sprite = Sprite::Circle("Slider Dot");
    dotImage.color = Palette::Brand;
    dotImage.raycastTarget = false;

    slider.fillRect = fill.Owner().Get<RectTransform>();
    slider.handleRect = &hrt;
    slider.targetGraphic = &knob;
    // The range comes before the value so that `minValue` is judged against the new limits, and
    // both come after the rects are assigned. The handler is subscribed last, so neither call
    // reaches it.
    slider.SetRange(minValue, maxValue);
    slider.SetValueWithoutNotify(minValue);
    if (onChange) slider.OnValueChanged.Subscribe(std::move(onChange));
    return slider;
}

// The texture is a plain square of one colour; the pill shape comes from the sprite's `circle`
// flag. On a cache hit `color` is ignored, so each colour needs its own name.
Sprite SolidSprite(const std::string& name, const Color& color, bool pill) {
    const std::string key = "ui/" + name;
    engine::TextureHandle texture = engine::TextureLibrary::Find(key);
    if (!texture) {
        engine::TextureData data;
        data.width = data.height = 4;
        data.repeat = false;
        // 4 by 4 pixels with four channels each, 64 values. In the loop below, i = 6 gives column
        // 2, row 1.
        data.pixels.resize(4 * 4 * 4);
        for (int i = 0; i < 16; ++i) data.SetPixel(i % 4, i / 4, color);
        texture = engine::TextureLibrary::Add(std::move(data), key);
    }
    Sprite s;
    s.name = name;
    s.texture = texture;
    // These limits are texels 1.5 to 2.5 of 4, the middle of the texture, so filtering does not
    // reach its border.
    s.uv = {0.375f, 0.375f, 0.625f, 0.625f};
    s.circle = pill;
    return s;
}

// Layers go from back to front: shadow, outlined star, lighter inner star. Subtracting a constant
// from a distance grows the shape and rounds its points.
Sprite StarSprite() {
    return CachedPicture("Star", 192, [](art::Painter& p) {
        const Vec2 c(0.5f, 0.47f);
        p.Layer([&](Vec2 q) { return art::Star(q, c + Vec2(0, -0.035f), 0.44f, 0.5f) - 0.035f; },
                Color(0, 0, 0, 0.18f));
        p.Outlined([&](Vec2 q) { return art::Star(q, c, 0.44f, 0.5f) - 0.02f; }, Palette::Accent,
                   Palette::AccentDark, 0.03f);
        p.Layer([&](Vec2 q) { return art::Star(q, c + Vec2(0, 0.01f), 0.25f, 0.5f) - 0.02f; },
                Color::Hex(0xFFE08A, 0.9f));
    });
}

// Stacked from the bottom up: ground shadow, lower bun, patty, cheese, lettuce, upper bun, seeds,
// gloss. Each layer covers the edge of the one before, so changing the order changes which
// outlines show.
Sprite BurgerSprite() {
    return CachedPicture("Burger", 192, [](art::Painter& p) {
        const Color outline = Color::Hex(0x4A2C1A);
        const float w = 0.022f;
        p.Layer(
            [](Vec2 q) {
                return art::RoundedBox(q, {0.5f, 0.16f}, {0.38f, 0.03f}, 0.03f);
            },
            Color(0, 0, 0, 0.16f));
        p.Outlined(
            [](Vec2 q) {
                return art::RoundedBox(q, {0.5f, 0.27f}, {0.36f, 0.075f}, 0.07f);
            },
            Color::Hex(0xE9A04A), outline, w);
        p.Outlined(
            [](Vec2 q) {
                return art::RoundedBox(q, {0.5f, 0.385f}, {0.39f, 0.06f}, 0.06f);
            },
            Color::Hex(0x73401F), outline, w);
        p.Outlined(
            [](Vec2 q) {
                const float box = art::RoundedBox(q, {0.5f, 0.445f}, {0.4f, 0.022f}, 0.01f);
                const float drip = art::Trapezoid(q, {0.36f, 0.41f}, 0.0f, 0.06f, 0.05f);
                // The smaller of two distances joins the shapes, so one outline runs round the
                // cheese and its drip together.
                return std::min(box, drip);
            },
            Color::Hex(0xFFC93C), outline, w);
        p.Outlined(
            [](Vec2 q) {
                // A wave repeats every 2π / 60, about 0.105, giving nearly eight across the
                // lettuce. It adds at most 0.012 * 60 = 0.72 to the distance's slope, which must
                // stay within Painter::kSlope; a higher or tighter wave uses up that margin.
                const float wave = 0.012f * std::sin(q.x * 60.0f);
                return art::RoundedBox(q, {0.5f, 0.485f}, {0.41f, 0.024f}, 0.02f) + wave;
            },
            Color::Hex(0x69BE45), outline, w);
        p.Outlined(
            [](Vec2 q) {
                const float dome = art::Ellipse(q, {0.5f, 0.5f}, {0.38f, 0.3f});
                // The larger of two distances keeps only the overlap: the part of the ellipse
                // above y = 0.52, which makes the bun's flat underside.
                return std::max(dome, 0.52f - q.y);
            },
            Color::Hex(0xF2B259), outline, w);
        const Vec2 seeds[] = {{0.36f, 0.66f}, {0.47f, 0.72f}, {0.58f, 0.69f},
                              {0.64f, 0.6f},  {0.41f, 0.58f}, {0.52f, 0.61f}};
        for (const Vec2& s : seeds)
            p.Layer([s](Vec2 q) { return art::Ellipse(q, s, {0.022f, 0.013f}); }, Color::Hex(0xFFF4DA));
        p.Layer([](Vec2 q) { return art::Ellipse(q, {0.4f, 0.7f}, {0.09f, 0.04f}); }, Color(1, 1, 1, 0.25f));
    });
}

Sprite FriesSprite() {
    return CachedPicture("Fries", 192, [](art::Painter& p) {
        const Color outline = Color::Hex(0x4A2C1A);
        const float w = 0.022f;
        p.Layer(
            [](Vec2 q) {
                return art::RoundedBox(q, {0.5f, 0.1f}, {0.28f, 0.025f}, 0.025f);
            },
            Color(0, 0, 0, 0.16f));
        // The three arrays run in parallel, one entry per stick, and their order is the drawing
        // order: the last two sticks lie over their neighbours.
        const float angles[] = {-14, -6, 3, 10, 17, -2, 7};
        const float xs[] = {0.34f, 0.42f, 0.5f, 0.58f, 0.65f, 0.46f, 0.55f};
        const float tops[] = {0.78f, 0.86f, 0.9f, 0.84f, 0.76f, 0.8f, 0.82f};
        for (int i = 0; i < 7; ++i) {
            // Before rotation a stick runs from y = 0.4 up to its top: a top of 0.9 gives centre
            // 0.65 and half height 0.25.
            const Vec2 center(xs[i], (tops[i] + 0.4f) * 0.5f);
            const float half = (tops[i] - 0.4f) * 0.5f;
            p.Outlined(
                [=](Vec2 q) {
                    return art::Rotated(q, center, angles[i], [=](Vec2 r) {
                        return art::RoundedBox(r, center, {0.035f, half}, 0.015f);
                    });
                },
                Color::Hex(0xFFD24A), outline, w);
        }
        // Painted after the sticks to hide their lower ends: the carton reaches up to about 0.55,
        // well above their start at 0.4.
        p.Outlined(
            [](Vec2 q) {
                return art::Trapezoid(q, {0.5f, 0.33f}, 0.22f, 0.3f, 0.22f) - 0.015f;
            },
            Color::Hex(0xE5484D), outline, w);
        p.Layer(
            [](Vec2 q) {
                return art::Trapezoid(q, {0.5f, 0.33f}, 0.2f, 0.27f, 0.2f) + 0.0f;
            },
            Color::Hex(0xF25E62));
        // The smaller red disc on top turns this one into a ring 0.035 wide.
        p.Layer([](Vec2 q) { return art::Circle(q, {0.5f, 0.32f}, 0.085f); }, Color::Hex(0xFFC93C));
        p.Layer([](Vec2 q) { return art::Circle(q, {0.5f, 0.32f}, 0.05f); }, Color::Hex(0xE5484D));
    });
}

// Colours each pixel by its angle and distance from the centre instead of layering shapes: twelve
// rays over a central glow, both fading out towards the rim.
Sprite ShineSprite() {
    return CachedPicture("Shine", 256, [](art::Painter& p) {
        p.Shade([](Vec2 q) {
            const Vec2 d = q - Vec2(0.5f);
            const float r = glm::length(d) * 2.0f;
            // Needed before the powers below: past the rim 1 - r is negative, and a negative base
            // with the exponent 1.4 gives NaN.
            if (r >= 1.0f) return Color::Clear();
            const float a = std::atan2(d.y, d.x);
            const float rays = 0.5f + 0.5f * std::cos(a * 12.0f);
            const float ray = glm::smoothstep(0.35f, 0.75f, rays);
            const float fade = std::pow(1.0f - r, 1.4f);
            const float glow = std::pow(1.0f - r, 3.0f) * 0.6f;
            // At the centre, along a ray, this is 0.75 + 0.6 = 1.35, hence the clamp.
            return Color(1.0f, 0.93f, 0.62f, std::clamp(ray * fade * 0.75f + glow, 0.0f, 1.0f));
        });
    });
}

}  // namespace game::kit
