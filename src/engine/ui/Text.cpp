/*
 * Turns a label into glyph quads, reusing the last layout while its inputs are unchanged. Populate
 * gets the glyphs from Layout, which compares the current fields with the stored key and calls
 * LayoutText only on a mismatch. The preferred sizes are measured afresh on each call, at the
 * pixel scale last passed to Layout, or 1 before that.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Font.h"

namespace engine::ui {

TextSettings Text::Settings(float pixelScale) const {
    TextSettings s;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.wrap = wrap;
    s.bold = bold;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    s.truncate = truncate;
    s.bestFit = bestFit;
    s.minFontSize = minFontSize;
    s.pixelScale = pixelScale;
    return s;
}

// A new field that affects layout must be added here, in Settings and in the comparison in Layout,
// or a stale layout is reused. The label's colour is left out because Populate applies it.
Text::Key Text::MakeKey(const Rect& rect, float pixelScale) const {
    Key k;
    k.text = text;
    k.fontSize = fontSize;
    k.lineSpacing = lineSpacing;
    k.minFontSize = minFontSize;
    k.alignment = alignment;
    k.wrap = wrap;
    k.bold = bold;
    k.richText = richText;
    k.truncate = truncate;
    k.bestFit = bestFit;
    k.rect = rect;
    // The bucket stands in for the pixel scale, so scale changes within one bucket keep the
    // layout.
    k.bucket = Font::Current().SizeBucket(fontSize * pixelScale);
    k.fontGeneration = Font::Generation();
    return k;
}

float Text::PreferredWidth() const {
    // A wrap width of 0 turns wrapping off, leaving only the text's own line breaks.
    return MeasureText(Font::Current(), text, Settings(_pixelScale), 0).x;
}

float Text::PreferredHeight(float width) const {
    return MeasureText(Font::Current(), text, Settings(_pixelScale), wrap ? width : 0).y;
}

const TextLayoutResult& Text::Layout(const Rect& rect, float pixelScale) const {
    // Stored before the early return so that later measurements use the current scale even when
    // the layout is reused.
    _pixelScale = pixelScale;
    // Cheap checks first: most labels do not change from one frame to the next.
    if (_hasLayout && _key.rect == rect && _key.fontSize == fontSize && _key.text == text &&
        _key.fontGeneration == Font::Generation() && _key.alignment == alignment && _key.wrap == wrap &&
        _key.bold == bold && _key.richText == richText && _key.lineSpacing == lineSpacing &&
        _key.truncate == truncate && _key.bestFit == bestFit && _key.minFontSize == minFontSize &&
        _key.bucket == Font::Current().SizeBucket(fontSize * pixelScale))
        return _layout;
    _key = MakeKey(rect, pixelScale);
    _layout = LayoutText(Font::Current(), text, rect, Settings(pixelScale));
    _hasLayout = true;
    return _layout;
}

void Text::Populate(UiMeshBuilder& builder, const Rect& rect) {
    // Scaled down with its panel (to fit a small window), text takes the atlas size it is drawn at.
    const float scale = glm::length(builder.ToCanvas().ax);
    const TextLayoutResult& layout = Layout(rect, builder.PixelScale() * (scale > 0 ? scale : 1.0f));
    const TextureId atlas = builder.Atlas();
    const std::uint32_t plain = builder.Pack(color);
    for (const LaidOutGlyph& g : layout.glyphs) {
        std::uint32_t c = plain;
        if (g.hasColor) {
            Color marked = g.color;
            // A markup colour replaces the label's colour but is still multiplied by its alpha, so
            // marked words fade with the label: 0.5 on a label at 0.5 draws at 0.25.
            marked.a *= color.a;
            c = builder.Pack(marked);
        }
        builder.Quad(g.box, g.uv, c, UiShade::Texture, atlas);
    }
}

}  // namespace engine::ui
