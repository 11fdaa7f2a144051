#pragma once
#include <memory>

#include "engine/ui/UiTypes.h"

namespace engine::ui {

// One glyph, measured in ems (multiply by the font size): the pen advance and the box drawn around the
// pen position on the baseline (y up), with its place in the atlas for the size it was picked for.
struct GlyphInfo {
    float advance = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Vec4 uv{0, 0, 0, 0};   // u0, v0 (top), u1, v1 (bottom)
    bool visible = false;  // false for spaces
};

// The typeface the UI measures and draws text with. The engine starts with an approximate one that
// needs no font file (headless runs, benchmarks); the windowed platform installs the real atlas.
class Font {
public:
    virtual ~Font() = default;
    // Vertical metrics in ems; descent is positive.
    virtual float Ascent() const = 0;
    virtual float Descent() const = 0;
    virtual float LineGap() const = 0;
    // The glyph of a code point for text drawn at about pixelSize screen pixels per em; null when the
    // font has none (the caller falls back to '?').
    virtual const GlyphInfo* Glyph(char32_t c, bool bold, float pixelSize) const = 0;
    // Which of the atlas sizes a pixel size picks; text laid out for one size keeps its atlas places.
    virtual int SizeBucket(float pixelSize) const = 0;
    virtual TextureId Texture() const = 0;
    virtual Vec4 WhiteUv() const = 0;
    // The atlas as 8-bit coverage rows from the top, for drawing text into pictures (signs); null when
    // the font has no pixels of its own.
    virtual const unsigned char* Coverage(int& width, int& height) const {
        width = height = 0;
        return nullptr;
    }

    float LineHeight() const { return Ascent() + Descent() + LineGap(); }

    static const Font& Current();
    // The platform installs its font here; null goes back to the approximate one.
    static void SetCurrent(std::shared_ptr<const Font> font);
    // Bumped whenever the font changes, so cached text layouts are redone.
    static unsigned Generation();
};

}  // namespace engine::ui
