/*
 * Paints centred, possibly multi-line text on a bordered background and returns it as a texture.
 * SignTexture fills the background first, since blending letters needs pixels beneath them, then
 * splits the text and tries the font atlas; the built-in dot letters are drawn only when there is
 * no atlas. Both ways of drawing fit the text inside SignMargin, which is wider than the border,
 * so letters keep clear of it.
 */
#include "game/content/LevelDressingSigns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Font.h"

namespace game {
namespace {

// Each glyph: seven rows of five dots, the top row first, a dot set where the bit is (bit 4 = left).
struct Glyph {
    char c;
    std::array<unsigned char, 7> rows;
};

constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'$', {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}}, {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
    {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
};

// Lower case is folded to upper, as the table has no small letters. A character without a glyph
// gives null, and DrawWithDots then leaves a blank cell.
const Glyph* Find(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

// Starts with one empty line, so the result is never empty, even for empty text; the size sums
// below rely on that. A trailing line break adds an empty last line.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

}  // namespace

// A ninth of the shorter side, but at least 3 pixels: 256 by 64 gives 7.
int SignMargin(int width, int height) {
    return std::max(3, std::min(width, height) / 9);
}

namespace {

int BorderWidth(int width, int height) {
    return std::max(2, std::min(width, height) / 40);
}

// Mixes ink over what the pixel already holds. Points outside the texture are dropped and alpha is
// capped at 1.
void Blend(engine::TextureData& t, int x, int y, const engine::Color& ink, float alpha) {
    if (x < 0 || y < 0 || x >= t.width || y >= t.height || alpha <= 0) return;
    t.SetPixel(x, y, engine::Lerp(t.GetPixel(x, y), ink, std::min(alpha, 1.0f)));
}

// Text from the font atlas, sampled bilinearly within each glyph's own cell.
bool DrawWithAtlas(engine::TextureData& t, const std::vector<std::string>& lines, const engine::Color& ink) {
    const engine::ui::Font& font = engine::ui::Font::Current();
    int aw = 0, ah = 0;
    const unsigned char* atlas = font.Coverage(aw, ah);
    // False means that nothing was drawn and the caller should use the dots; text too small to
    // draw still returns true.
    if (!atlas || aw <= 0 || ah <= 0) return false;
    const int margin = SignMargin(t.width, t.height);
    const float boxW = float(t.width - 2 * margin), boxH = float(t.height - 2 * margin);
    const float lineEm = font.Ascent() + font.Descent();
    // Falls back to the question mark, which may be missing too, so callers check for null. The
    // cast keeps bytes above 127 from turning negative.
    auto glyphOf = [&](char c, float size) {
        const engine::ui::GlyphInfo* g = font.Glyph(static_cast<unsigned char>(c), true, size);
        return g ? g : font.Glyph('?', true, size);
    };
    // Widths in ems hardly change with the bake, so measure at a middling size first.
    float widestEm = 0;
    for (const std::string& line : lines) {
        float em = 0;
        for (char c : line)
            if (const engine::ui::GlyphInfo* g = glyphOf(c, 40)) em += g->advance;
        widestEm = std::max(widestEm, em);
    }
    const float n = float(lines.size());
    // Takes the largest size that fits both ways. With a lineEm of 1, two lines in a box 86 high
    // allow 86 / 2.15 = 40; a widest line of 8 ems in a box 240 wide lowers that to 30.
    float size = boxH / (n * lineEm + (n - 1) * 0.15f);
    if (widestEm > 0) size = std::min(size, boxW / widestEm);
    if (size < 4) return true;  // nothing legible fits; an empty sign beats an overflowing one
    const float leading = lineEm * size * 1.15f;
    const float top = (float(t.height) - (n * lineEm * size + (n - 1) * lineEm * size * 0.15f)) * 0.5f;
    // Clamping to the glyph's own cell, for the neighbouring texels as well, keeps parts of
    // adjacent atlas glyphs from bleeding into the edges.
    auto sample = [&](float x, float y, int x0, int y0, int x1, int y1) {
        x = std::clamp(x, float(x0), float(x1 - 1));
        y = std::clamp(y, float(y0), float(y1 - 1));
        const int ix = int(x), iy = int(y);
        const int jx = std::min(ix + 1, x1 - 1), jy = std::min(iy + 1, y1 - 1);
        const float fx = x - float(ix), fy = y - float(iy);
        auto at = [&](int px, int py) { return float(atlas[std::size_t(py) * aw + px]) / 255.0f; };
        return (at(ix, iy) * (1 - fx) + at(jx, iy) * fx) * (1 - fy) +
               (at(ix, jy) * (1 - fx) + at(jx, jy) * fx) * fy;
    };
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float lineW = 0;
        // The line's glyphs are fetched at the final size and measured before drawing, because the
        // centred start needs the full width.
        std::vector<const engine::ui::GlyphInfo*> glyphs;
        for (char c : lines[l]) {
            glyphs.push_back(glyphOf(c, size));
            if (glyphs.back()) lineW += glyphs.back()->advance * size;
        }
        float pen = (float(t.width) - lineW) * 0.5f;
        const float baseline = top + float(l) * leading + font.Ascent() * size;
        for (const engine::ui::GlyphInfo* g : glyphs) {
            if (!g) continue;
            if (g->visible) {
                const float gx0 = pen + g->x0 * size, gx1 = pen + g->x1 * size;
                // Glyph heights grow upwards from the baseline while texture rows grow downwards,
                // so y1 gives the upper edge.
                const float gy0 = baseline - g->y1 * size, gy1 = baseline - g->y0 * size;
                const int cx0 = int(g->uv.x * float(aw)), cy0 = int(g->uv.y * float(ah));
                // A cell is at least one texel wide and high, or the clamp in sample would get a
                // lower bound above its upper one.
                const int cx1 = std::max(cx0 + 1, int(g->uv.z * float(aw) + 0.5f));
                const int cy1 = std::max(cy0 + 1, int(g->uv.w * float(ah) + 0.5f));
                // Atlas texels per sign pixel; the floor of 0.01 avoids dividing by zero.
                const float sx = float(cx1 - cx0) / std::max(gx1 - gx0, 0.01f);
                const float sy = float(cy1 - cy0) / std::max(gy1 - gy0, 0.01f);
                const int left = std::max(int(std::floor(gx0)), margin);
                const int right = std::min(int(std::ceil(gx1)), t.width - margin);
                const int upper = std::max(int(std::floor(gy0)), margin);
                const int lower = std::min(int(std::ceil(gy1)), t.height - margin);
                for (int y = upper; y < lower; ++y)
                    for (int x = left; x < right; ++x) {
                        // Maps the pixel's centre into the atlas, then takes off half a texel
                        // because sample counts from texel centres. With gx0 = 10, sx = 2 and cx0
                        // = 100, pixel 10 reads 100.5, halfway between two texels.
                        const float u = float(cx0) + (float(x) + 0.5f - gx0) * sx - 0.5f;
                        const float v = float(cy0) + (float(y) + 0.5f - gy0) * sy - 0.5f;
                        Blend(t, x, y, ink, sample(u, v, cx0, cy0, cx1, cy1));
                    }
            }
            // Invisible glyphs such as spaces move the pen too.
            pen += g->advance * size;
        }
    }
    return true;
}

void DrawWithDots(engine::TextureData& t, const std::vector<std::string>& lines, const engine::Color& ink) {
    const int margin = SignMargin(t.width, t.height);
    std::size_t widest = 1;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    const int scale = std::min((t.width - 2 * margin) / std::max(1, int(widest) * 6 - 1),
                               (t.height - 2 * margin) / std::max(1, int(lines.size()) * 9 - 2));
    if (scale < 1) return;
    const int advance = 6 * scale, lineHeight = 9 * scale;
    // Adds back the gap under the last line, which would otherwise push the text up: at scale 2
    // one line on a height of 40 starts at 13.
    const int top = (t.height - static_cast<int>(lines.size()) * lineHeight + 2 * scale) / 2;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const int lineWidth = static_cast<int>(lines[l].size()) * advance - scale;
        int penX = (t.width - lineWidth) / 2;
        const int penY = top + static_cast<int>(l) * lineHeight;
        for (char c : lines[l]) {
            if (const Glyph* g = Find(c)) {
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (g->rows[row] & (0x10 >> col))
                            for (int dy = 0; dy < scale; ++dy)
                                for (int dx = 0; dx < scale; ++dx)
                                    t.SetPixel(penX + col * scale + dx, penY + row * scale + dy, ink);
            }
            penX += advance;
        }
    }
}

}  // namespace

engine::TextureData SignTexture(std::string_view text, const engine::Color& ink,
                                const engine::Color& background, int width, int height,
                                const engine::Color& border) {
    engine::TextureData t;
    // Sizes of zero or less become 1, so there is always a pixel to fill.
    t.width = std::max(width, 1);
    t.height = std::max(height, 1);
    t.repeat = false;
    // Widening before multiplying keeps the byte count of a large sign from overflowing int.
    t.pixels.resize(static_cast<std::size_t>(t.width) * t.height * 4);
    const int edgeWidth = BorderWidth(t.width, t.height);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const bool edge =
                x < edgeWidth || y < edgeWidth || x >= t.width - edgeWidth || y >= t.height - edgeWidth;
            // A border with zero alpha means none, and the background then runs to the edge.
            t.SetPixel(x, y, edge && border.a > 0 ? border : background);
        }
    const std::vector<std::string> lines = Lines(text);
    if (!DrawWithAtlas(t, lines, ink)) DrawWithDots(t, lines, ink);
    return t;
}

}  // namespace game
