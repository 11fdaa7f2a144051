/*
 * Holds the font in use and supplies a built-in one that has metrics but no atlas. Installed()
 * shares ownership of the font, and SetCurrent replaces null with a new ApproximateFont, so
 * Current() can dereference it unchecked. Each SetCurrent also raises the generation, even for the
 * same font.
 */
#include "engine/ui/Font.h"

#include <array>

namespace engine::ui {
namespace {

// Sans-serif proportions close to DejaVu Sans, so headless layouts (wrapping, preferred sizes) come out
// about as they do on screen.
class ApproximateFont final : public Font {
public:
    ApproximateFont() {
        // Advances are set by character class, and the box is inset 0.05 em on both sides: 'i'
        // advances 0.30 and its box runs from 0.05 to 0.25.
        for (int c = 0; c < 128; ++c) {
            float a = 0.62f;
            if (c == ' ')
                a = 0.32f;
            else if (c >= '0' && c <= '9')
                a = 0.64f;
            else if (c == 'i' || c == 'l' || c == 'j' || c == '.' || c == ',' || c == ':' || c == ';' ||
                     c == '\'' || c == '!' || c == '|')
                a = 0.30f;
            else if (c == 'm' || c == 'w' || c == 'M' || c == 'W')
                a = 0.92f;
            else if (c >= 'A' && c <= 'Z')
                a = 0.70f;
            else if (c == 'f' || c == 't' || c == 'r' || c == 'I')
                a = 0.40f;
            GlyphInfo& g = _glyphs[c];
            g.advance = a;
            g.x0 = 0.05f;
            g.x1 = a - 0.05f;
            g.y0 = 0;
            g.y1 = 0.73f;
            g.visible = c > ' ';
        }
        _wide = _glyphs['M'];
        _wideBold = _wide;
        _wideBold.advance *= 1.08f;
        for (int c = 0; c < 128; ++c) {
            _bold[c] = _glyphs[c];
            // Bold widens only the advance and keeps the box, so 'A' goes from 0.70 to 0.756.
            _bold[c].advance *= 1.08f;
        }
    }
    float Ascent() const override { return 0.93f; }
    float Descent() const override { return 0.24f; }
    float LineGap() const override { return 0.0f; }
    // Code points from 128 up share the metrics of 'M', so the result is never null and the
    // fallback to '?' is not needed with this font.
    const GlyphInfo* Glyph(char32_t c, bool bold, float) const override {
        if (c < 128) return bold ? &_bold[c] : &_glyphs[c];
        return bold ? &_wideBold : &_wide;
    }
    int SizeBucket(float) const override { return 0; }
    TextureId Texture() const override { return 0; }
    Vec4 WhiteUv() const override { return {0, 0, 0, 0}; }

private:
    std::array<GlyphInfo, 128> _glyphs{};
    std::array<GlyphInfo, 128> _bold{};
    GlyphInfo _wide, _wideBold;
};

std::shared_ptr<const Font>& Installed() {
    static std::shared_ptr<const Font> font = std::make_shared<ApproximateFont>();
    return font;
}

unsigned& GenerationCounter() {
    static unsigned generation = 1;
    return generation;
}

}  // namespace

const Font& Font::Current() {
    return *Installed();
}

void Font::SetCurrent(std::shared_ptr<const Font> font) {
    Installed() = font ? std::move(font) : std::make_shared<ApproximateFont>();
    ++GenerationCounter();
}

unsigned Font::Generation() {
    return GenerationCounter();
}

}  // namespace engine::ui
