#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Font;

// One run of text with one style, after the markup is read.
struct StyledChar {
    char32_t code = 0;
    bool bold = false;
    bool hasColor = false;
    Color color{1, 1, 1, 1};
    int byteIndex = 0;  // where the character starts in the text without markup
};

// Reads "<color=#RRGGBB>", "<color=#RRGGBBAA>", "<color=NAME>", "</color>", "<b>", "</b>" (nested);
// anything else, including a broken tag, stays as written. Invalid UTF-8 reads as U+FFFD.
std::vector<StyledChar> ParseMarkup(std::string_view text, bool richText, bool bold);
// The text as it shows, without the markup.
std::string StripMarkup(std::string_view text);

struct TextSettings {
    float fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bold = false;
    bool richText = true;
    float lineSpacing = 1;
    // Lines that do not fit the height are dropped instead of drawn outside.
    bool truncate = false;
    // Shrinks the size (down to minFontSize) until the text fits the rectangle.
    bool bestFit = false;
    float minFontSize = 10;
    // Screen pixels per canvas unit, to pick the atlas size.
    float pixelScale = 1;
};

struct LaidOutGlyph {
    Rect box;  // in the rectangle's space
    Vec4 uv;
    bool hasColor = false;
    Color color;
};

struct TextLine {
    float x = 0;         // left of the line's first character
    float baseline = 0;  // y of the baseline
    float width = 0;
    int firstChar = 0;  // index into the styled characters
    int charCount = 0;
};

struct TextLayoutResult {
    std::vector<LaidOutGlyph> glyphs;
    std::vector<TextLine> lines;
    // Caret place before each styled character and after the last: x, baseline and the line's index.
    std::vector<Vec2> caretPositions;
    std::vector<int> caretLines;
    float fontSize = 0;  // as drawn (best fit may shrink it)
    float lineHeight = 0;
    Vec2 size{0, 0};  // of the text block
};

TextLayoutResult LayoutText(const Font& font, std::string_view text, const Rect& rect,
                            const TextSettings& settings);
// The size the text takes unwrapped (width) and wrapped at the given width (height); wrapWidth <= 0 means
// no wrapping.
Vec2 MeasureText(const Font& font, std::string_view text, const TextSettings& settings, float wrapWidth);

}  // namespace engine::ui
