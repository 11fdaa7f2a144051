/*
 * Text helpers that keep no state between calls: one wraps a log line in a colour tag, one writes
 * a number with its English ordinal ending, and one strips accents from UTF-8 text. The last
 * decodes one code point at a time, drops marks, swaps letters found in a table for their base,
 * splits Hangul syllables and copies the rest. Bytes that do not decode are copied unchanged.
 */
#include "game/core/StringExtensions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/core/UnicodeTables.h"

namespace game {
namespace {

// The clamp comes before the cast, so channels above 1 give 255 and negative ones 0. A channel of
// 0.5 scales to 127.5 and is cut to 127.
int ChannelByte(float channel) {
    // Cut, not rounded; the tiny lift keeps channels written as n/255 on n despite float error.
    const double scaled = static_cast<double>(channel) * 255.0 + 1e-4;
    return static_cast<int>(std::clamp(std::floor(scaled), 0.0, 255.0));
}

// The high four bits come first: 171 is written as AB.
void AppendHexByte(std::string& out, int value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[(value >> 4) & 0xF]);
    out.push_back(kDigits[value & 0xF]);
}

// The size of the code point picks one to four bytes, each following byte carrying six bits.
// U+1100 becomes E1 84 80.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// One code point from `text` at `pos`; false (and one byte consumed) for a broken sequence.
bool DecodeUtf8(std::string_view text, std::size_t& pos, std::uint32_t& cp) {
    // Plain char may be signed, and a byte from 0x80 up would then turn negative and pass the
    // ASCII test below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    // The smallest code point that needs the chosen length; a lower result means the sequence was
    // longer than allowed.
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
        cp = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return false;
    }
    for (std::size_t i = 1; i <= static_cast<std::size_t>(extra); ++i) {
        // The bounds test comes first so that a sequence cut off by the end of the text is not
        // read past it. Moving on by one byte lets the next call start at the byte that broke the
        // sequence: after E2 41, the 41 is still read as "A".
        if (pos + i >= text.size() || (byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return false;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // Refuses overlong forms, values beyond the Unicode range and surrogates. C0 80 decodes to 0,
    // below the minimum of 0x80, and so is broken.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return false;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return true;
}

bool IsNonSpacingMark(std::uint32_t cp) {
    using unicode_tables::kNonSpacingMarkCount;
    using unicode_tables::kNonSpacingMarks;
    const auto* end = kNonSpacingMarks + kNonSpacingMarkCount;
    // Needs the ranges sorted and not overlapping. This finds the first range that starts after
    // the code point, so the one before it is the only range that can hold it.
    const auto* it = std::upper_bound(kNonSpacingMarks, end, cp, [](std::uint32_t value, const auto& range) {
        return value < range.first;
    });
    if (it == kNonSpacingMarks) return false;
    --it;
    return cp <= it->last;
}

// The table must be sorted by code point. The search may stop at the next higher entry, hence the
// equality test; null means the table has no base for this code point.
const char* BaseOf(std::uint32_t cp) {
    using unicode_tables::kDecompositionCount;
    using unicode_tables::kDecompositions;
    const auto* end = kDecompositions + kDecompositionCount;
    const auto* it = std::lower_bound(kDecompositions, end, cp, [](const auto& entry, std::uint32_t value) {
        return entry.codePoint < value;
    });
    return it != end && it->codePoint == cp ? it->baseUtf8 : nullptr;
}

// Hangul syllables decompose by rule into their conjoining letters (none of them a mark).
bool AppendHangul(std::string& out, std::uint32_t cp) {
    constexpr std::uint32_t kBase = 0xAC00, kCount = 11172, kVowels = 21, kTrails = 28;
    if (cp < kBase || cp >= kBase + kCount) return false;
    // A syllable's index counts 588 (21 * 28) per leading letter and 28 per vowel. U+AC01 has
    // index 1, which gives U+1100, U+1161 and, for trail 1, U+11A8.
    const std::uint32_t index = cp - kBase;
    AppendUtf8(out, 0x1100 + index / (kVowels * kTrails));
    AppendUtf8(out, 0x1161 + (index % (kVowels * kTrails)) / kTrails);
    // Trail 0 means the syllable has no final letter, so nothing is added.
    if (const std::uint32_t trail = index % kTrails) AppendUtf8(out, 0x11A7 + trail);
    return true;
}

}  // namespace

// Alpha is not written, and the log text goes in unescaped. Pure red opens with <color=#FF0000>.
std::string StringExtensions::LogColor(std::string_view log, const engine::Color& color) {
    std::string out = "<color=#";
    AppendHexByte(out, ChannelByte(color.r));
    AppendHexByte(out, ChannelByte(color.g));
    AppendHexByte(out, ChannelByte(color.b));
    out += ">";
    out += log;
    out += "</color>";
    return out;
}

std::string StringExtensions::GetOrdinalSuffix(int num) {
    const std::string text = std::to_string(num);
    const auto endsWith = [&](std::string_view tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    // Must precede the last-digit switch, or 111 would become "111st". 21 passes by and gets
    // "21st".
    if (endsWith("11") || endsWith("12") || endsWith("13")) return text + "th";
    switch (text.back()) {
        case '1':
            return text + "st";
        case '2':
            return text + "nd";
        case '3':
            return text + "rd";
        default:
            return text + "th";
    }
}

std::string StringExtensions::RemoveDiacritics(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        std::uint32_t cp = 0;
        if (!DecodeUtf8(text, pos, cp)) {
            // The decoder has already moved past the broken byte, so this copies that byte and the
            // loop goes on.
            out.append(text.substr(start, pos - start));
            continue;
        }
        // This letter has no Unicode decomposition, so it is mapped by hand.
        if (cp == 0x0131) {  // dotless i
            out.push_back('i');
        } else if (IsNonSpacingMark(cp)) {
            // A mark after its letter vanishes: "e" followed by U+0301 leaves "e".
            continue;
        } else if (const char* base = BaseOf(cp)) {
            out += base;
        } else if (!AppendHangul(out, cp)) {
            // AppendHangul writes nothing when it returns false, so the original bytes are added
            // just once.
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

}  // namespace game
