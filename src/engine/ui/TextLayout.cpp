/*
 * Parses markup into styled characters, breaks them into lines and places glyphs and carets in a
 * rectangle. MeasureText and LayoutText share ParseMarkup, BreakLines and BlockHeight, so a
 * measured size matches what is laid out with the same settings. Line and caret indices count
 * styled characters, not bytes; StyledChar::byteIndex leads back to the source text. Heights and
 * advances scale with the font size, while the pixel size only selects which glyph the font
 * returns.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/ui/Font.h"

namespace engine::ui {
namespace {

// Needs i < s.size() and moves i forward by at least one byte, so callers' loops end. A malformed
// sequence gives U+FFFD and consumes one byte, so decoding resumes at the next. For example C3 A9
// gives 0x03 << 6 | 0x29 = 0xE9.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) -> int {
        // A sequence cut off by the end of the text counts as malformed instead of being read past
        // the end.
        if (i + k >= s.size()) return -1;
        const auto b = static_cast<unsigned char>(s[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const int c = cont(k);
        if (c < 0) {
            ++i;
            return 0xFFFD;
        }
        cp = cp << 6 | static_cast<char32_t>(c);
    }
    i += len;
    return cp;
}

// Names must match exactly, in lower case; `out` is untouched when none does.
bool NamedColor(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        unsigned rgb;
    };
    static const Named names[] = {{"red", 0xFF0000},    {"green", 0x00FF00}, {"blue", 0x0000FF},
                                  {"white", 0xFFFFFF},  {"black", 0x000000}, {"yellow", 0xFFFF00},
                                  {"orange", 0xFFA500}, {"grey", 0x808080},  {"gray", 0x808080}};
    for (const auto& n : names)
        if (name == n.name) {
            out = Color::Hex(n.rgb);
            return true;
        }
    return false;
}

// Stacks of open tags, the innermost last. The first entry of `bold` is the label's own setting
// and stays for the whole parse; an empty `colors` means the label's own colour.
struct StyleState {
    std::vector<bool> bold;
    std::vector<Color> colors;
};

// A tag at text[i] == '<' that the markup understands; advances i past it.
bool ReadTag(std::string_view text, std::size_t& i, StyleState& state) {
    // Each failing path leaves i and the state unchanged, so the caller emits the '<' as ordinary
    // text; "a < b" therefore shows as written.
    const std::size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) return false;
    std::string_view tag = text.substr(i + 1, close - i - 1);
    if (tag == "b") {
        state.bold.push_back(true);
    } else if (tag == "/b") {
        // Keeps the base entry, since ParseMarkup reads bold.back() for each character. A surplus
        // closing tag is shown as text.
        if (state.bold.size() <= 1) return false;
        state.bold.pop_back();
    } else if (tag == "/color") {
        if (state.colors.empty()) return false;
        state.colors.pop_back();
    } else if (tag.starts_with("color=")) {
        std::string_view value = tag.substr(6);
        // Quotes are optional but must match. The size test stops a lone quote from serving as
        // both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        Color c;
        if (!(value.starts_with('#') ? ParseHexColor(value, c) : NamedColor(value, c))) return false;
        state.colors.push_back(c);
    } else {
        return false;
    }
    i = close + 1;
    return true;
}

struct Breaks {
    struct Line {
        int start = 0, end = 0;  // styled chars [start, end)
        float width = 0;         // without trailing spaces
    };
    std::vector<Line> lines;
    float maxWidth = 0;
};

// Greedy line breaking; a wrapWidth of 0 or less breaks only at '\n'. There is at least one line
// even for no characters, and a trailing '\n' adds an empty one, which gives the caret a place to
// stand.
Breaks BreakLines(const Font& font, const std::vector<StyledChar>& chars, float size, float pixelSize,
                  float wrapWidth) {
    Breaks out;
    auto advance = [&](const StyledChar& c) {
        const GlyphInfo* g = font.Glyph(c.code, c.bold, pixelSize);
        // Characters missing from the font are measured as '?', or as zero width if that is
        // missing too. LayoutText uses the same fallback and must keep doing so, or glyphs would
        // drift from the measured widths.
        if (!g) g = font.Glyph('?', c.bold, pixelSize);
        return g ? g->advance * size : 0.0f;
    };
    auto finish = [&](int start, int end) {
        float w = 0, trimmed = 0;
        for (int k = start; k < end; ++k) {
            w += advance(chars[k]);
            // The width is taken at the last character that is not a space, so trailing spaces do
            // not shift centred or right-aligned lines.
            if (chars[k].code != ' ') trimmed = w;
        }
        out.lines.push_back({start, end, trimmed});
        out.maxWidth = std::max(out.maxWidth, trimmed);
    };
    const int n = static_cast<int>(chars.size());
    int start = 0;
    int lastSpace = -1;
    float width = 0;
    for (int i = 0; i < n; ++i) {
        const char32_t code = chars[i].code;
        if (code == '\n') {
            finish(start, i);
            start = i + 1;
            width = 0;
            lastSpace = -1;
            continue;
        }
        const float w = advance(chars[i]);
        // Spaces never force a break, they hang over the edge. With i > start each line takes at
        // least one character, even in a rectangle narrower than a glyph. The small tolerance
        // absorbs rounding when text is given exactly its measured width.
        if (wrapWidth > 0 && code != ' ' && i > start && width + w > wrapWidth + 1e-3f) {
            // Breaks at the last space, which belongs to neither line, or before this character if
            // the line has none. With advances of 1 and a width of 4, "ab cd" overflows at 'd':
            // the first line is [0, 2), the next starts at 3, and 'c' is measured again as its
            // first character.
            int breakAt = lastSpace >= start ? lastSpace : i;
            finish(start, breakAt);
            start = lastSpace >= start ? lastSpace + 1 : i;
            lastSpace = -1;
            width = 0;
            for (int k = start; k < i; ++k) width += advance(chars[k]);
        }
        width += w;
        if (code == ' ') lastSpace = i;
    }
    finish(start, n);
    return out;
}

// The first line takes ascent plus descent, each further one a full line height, so line spacing
// does not affect a single line. With ascent 0.8, descent 0.2, line height 1.2, size 10 and
// spacing 1, three lines take 10 + 24 = 34.
float BlockHeight(const Font& font, std::size_t lines, float size, float lineSpacing) {
    if (lines == 0) return 0;
    const float lineHeight = font.LineHeight() * size * lineSpacing;
    return (font.Ascent() + font.Descent()) * size + lineHeight * static_cast<float>(lines - 1);
}

}  // namespace

std::string ToHex(const Color& c, bool withAlpha) {
    // Clamping keeps each channel to two digits. The fraction is cut off, not rounded: 0.5 gives
    // 127, written 7F.
    auto ch = [](float v) { return static_cast<unsigned>(glm::clamp(v, 0.0f, 1.0f) * 255.0f); };
    char buf[16];
    if (withAlpha)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", ch(c.r), ch(c.g), ch(c.b), ch(c.a));
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", ch(c.r), ch(c.g), ch(c.b));
    return buf;
}

bool ParseHexColor(std::string_view text, Color& out) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Six digits leave alpha at 255, which is opaque; eight set it.
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t k = 0; k < text.size() / 2; ++k) {
        unsigned byte = 0;
        for (int d = 0; d < 2; ++d) {
            const char ch = text[k * 2 + d];
            // The cast matters because passing a negative char to the cctype functions is
            // undefined. `out` is written only after all digits have passed.
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
            byte = byte * 16 +
                   static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(ch))
                                             ? ch - '0'
                                             : std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10);
        }
        v[k] = byte;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

std::vector<StyledChar> ParseMarkup(std::string_view text, bool richText, bool bold) {
    std::vector<StyledChar> out;
    out.reserve(text.size());
    StyleState state;
    state.bold.push_back(bold);
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<' && ReadTag(text, i, state)) continue;
        StyledChar c;
        // Taken before decoding moves i. It counts bytes of the source with its tags, so a caret
        // can be mapped back to the string.
        c.byteIndex = static_cast<int>(i);
        c.code = DecodeUtf8(text, i);
        // Dropped so that "\r\n" makes one line break; decoding has already moved past it.
        if (c.code == '\r') continue;
        if (c.code == '\t') c.code = ' ';
        c.bold = state.bold.back();
        if (!state.colors.empty()) {
            c.hasColor = true;
            c.color = state.colors.back();
        }
        out.push_back(c);
    }
    return out;
}

// Removes just the tags ReadTag accepts; rejected ones stay, as they would on screen. Bytes are
// copied undecoded, so malformed UTF-8 comes through unchanged.
std::string StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    StyleState state;
    state.bold.push_back(false);
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<' && ReadTag(text, i, state)) continue;
        out.push_back(text[i++]);
    }
    return out;
}

Vec2 MeasureText(const Font& font, std::string_view text, const TextSettings& settings, float wrapWidth) {
    const auto chars = ParseMarkup(text, settings.richText, settings.bold);
    if (chars.empty()) return {0, 0};
    const float pixelSize = settings.fontSize * settings.pixelScale;
    // The reported width is the unwrapped one even when wrapping is on; only the height depends on
    // wrapWidth.
    const Breaks unwrapped = BreakLines(font, chars, settings.fontSize, pixelSize, 0);
    const Breaks wrapped = settings.wrap && wrapWidth > 0
                               ? BreakLines(font, chars, settings.fontSize, pixelSize, wrapWidth)
                               : unwrapped;
    return {unwrapped.maxWidth,
            BlockHeight(font, wrapped.lines.size(), settings.fontSize, settings.lineSpacing)};
}

TextLayoutResult LayoutText(const Font& font, std::string_view text, const Rect& rect,
                            const TextSettings& settings) {
    TextLayoutResult result;
    const auto chars = ParseMarkup(text, settings.richText, settings.bold);
    float size = settings.fontSize;
    const float wrapWidth = settings.wrap ? rect.width : 0;

    auto fits = [&](float s) {
        const Breaks b = BreakLines(font, chars, s, s * settings.pixelScale, wrapWidth);
        return BlockHeight(font, b.lines.size(), s, settings.lineSpacing) <= rect.height + 1e-3f &&
               b.maxWidth <= rect.width + 1e-3f;
    };
    // Best fit only shrinks. The bisection raises lo to sizes that fit and lowers hi to those that
    // do not: from 10..32 it takes seven halvings to get within 0.25. If nothing tried fits, lo is
    // still the minimum, and the text may overflow.
    if (settings.bestFit && !chars.empty() && !fits(size)) {
        float lo = std::min(settings.minFontSize, size), hi = size;
        for (int k = 0; k < 12 && hi - lo > 0.25f; ++k) {
            const float mid = (lo + hi) * 0.5f;
            (fits(mid) ? lo : hi) = mid;
        }
        size = lo;
    }
    result.fontSize = size;
    const float pixelSize = size * settings.pixelScale;
    const Breaks breaks = BreakLines(font, chars, size, pixelSize, wrapWidth);
    const float lineHeight = font.LineHeight() * size * settings.lineSpacing;
    result.lineHeight = lineHeight;

    std::size_t lineCount = breaks.lines.size();
    if (settings.truncate) {
        // Drops whole lines from the bottom until the block fits, possibly all of them.
        while (lineCount > 0 &&
               BlockHeight(font, lineCount, size, settings.lineSpacing) > rect.height + 1e-3f)
            --lineCount;
    }
    const float blockHeight = BlockHeight(font, lineCount, size, settings.lineSpacing);
    result.size = {breaks.maxWidth, blockHeight};
    // Shares out the spare height by the alignment: a rectangle of 100 and a block of 40 at a
    // factor of 0.5 leave 30 above. A block that is too tall makes the spare negative and sticks
    // out instead.
    const float top = rect.YMax() - (rect.height - blockHeight) * AnchorYFromTop(settings.alignment);
    const float alignX = AnchorX(settings.alignment);

    // One slot for each character and one for the end of the text, so a caret index equal to the
    // character count is valid.
    result.caretPositions.assign(chars.size() + 1,
                                 Vec2(rect.x + (rect.width) * alignX, top - font.Ascent() * size));
    result.caretLines.assign(chars.size() + 1, 0);
    result.glyphs.reserve(chars.size());
    for (std::size_t li = 0; li < breaks.lines.size(); ++li) {
        const auto& line = breaks.lines[li];
        const float baseline = top - font.Ascent() * size - lineHeight * static_cast<float>(li);
        const float x = rect.x + (rect.width - line.width) * alignX;
        float pen = x;
        // Truncated lines are still walked, without glyphs or line entries, so that carets within
        // them have positions.
        const bool shown = li < lineCount;
        if (shown) result.lines.push_back({x, baseline, line.width, line.start, line.end - line.start});
        for (int k = line.start; k < line.end; ++k) {
            const StyledChar& c = chars[k];
            result.caretPositions[k] = {pen, baseline};
            result.caretLines[k] = static_cast<int>(li);
            const GlyphInfo* g = font.Glyph(c.code, c.bold, pixelSize);
            if (!g) g = font.Glyph('?', c.bold, pixelSize);
            if (!g) continue;
            // Glyphs with nothing to draw, such as a space, make no quad but still move the pen
            // below.
            if (shown && g->visible) {
                LaidOutGlyph out;
                out.box = {pen + g->x0 * size, baseline + g->y0 * size, (g->x1 - g->x0) * size,
                           (g->y1 - g->y0) * size};
                out.uv = g->uv;
                out.hasColor = c.hasColor;
                out.color = c.color;
                result.glyphs.push_back(out);
            }
            pen += g->advance * size;
        }
        // The caret after the line's last character (and before a following line break or wrapped space).
        const int after = line.end;
        // After a break inside a word, this index is also the next line's first character; the
        // next pass overwrites it, so the caret appears at the start of that line.
        if (after <= static_cast<int>(chars.size())) {
            result.caretPositions[after] = {pen, baseline};
            result.caretLines[after] = static_cast<int>(li);
        }
    }
    return result;
}

}  // namespace engine::ui
