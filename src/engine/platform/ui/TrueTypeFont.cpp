/*
 * Finds the DejaVu files, rasterises them into one coverage atlas and answers which baked glyph to
 * draw for a character at a given size. LoadDejaVu works in order: read both faces, pack the
 * ladder of sizes from small to large until the atlas is full, then paint the white block into
 * rows the packer was not given. Glyph metrics are stored per em with y up, so one bake serves a
 * range of drawn sizes. Lookups go through SizeBucket to an index that _sizes and both faces'
 * bakes share, which is why the faces must hold the same sizes.
 */
#include "engine/platform/ui/TrueTypeFont.h"

// libstb already holds the implementations; the rectangle packer comes first so the font packer uses it.
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {

constexpr int kAtlasWidth = 4096;
constexpr int kAtlasHeight = 2048;
constexpr int kWhiteBlock = 4;  // rows at the bottom of the atlas kept for the white block

// Pixels per em of each bake; text picks the first size at least as large as it is drawn.
constexpr float kSizes[] = {14, 20, 28, 40, 56, 80, 112};
// Sizes from here on bake the basic set only: accented letters that large are rare on screen.
constexpr float kLargeFrom = 80;

// Symbols the screens use for icons and typography, where the font has them.
constexpr char32_t kSymbols[] = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191, 0x2192,
    0x2193, 0x21BB, 0x2212, 0x2600, 0x2605, 0x2606, 0x2630, 0x263E, 0x2665, 0x266A, 0x266B, 0x2699,
    0x26A1, 0x2713, 0x2714, 0x2715, 0x2716, 0x2717, 0x26A0, 0x261D, 0x224B, 0x21D4, 0x25D0, 0x25A3,
    0x25A0, 0x25B2, 0x25B6, 0x25BC, 0x25C0, 0x25CF, 0x25CB, 0x2261, 0x00D7, 0x2195,
};

std::optional<std::vector<unsigned char>> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty()) return std::nullopt;
    return data;
}

}  // namespace

std::optional<std::filesystem::path> TrueTypeFont::FindFontDirectory() {
    std::vector<std::filesystem::path> candidates;
    if (const char* dir = std::getenv("FRYDAY_FONT_DIR"); dir && *dir) candidates.emplace_back(dir);
    candidates.emplace_back("/usr/share/fonts/truetype/dejavu");
    candidates.emplace_back("/usr/local/share/fonts/truetype/dejavu");
    for (const auto& c : candidates) {
        std::error_code ec;
        if (std::filesystem::exists(c / "DejaVuSans.ttf", ec)) return c;
    }
    return std::nullopt;
}

const ui::GlyphInfo* TrueTypeFont::Bake::Find(char32_t c) const {
    // Codes below 256 sit in a flat array with a presence flag, the rest in a hash map; null means
    // this bake lacks the glyph.
    if (c < 256) return hasLatin[c] ? &latin[c] : nullptr;
    auto it = other.find(c);
    return it == other.end() ? nullptr : &it->second;
}

// The 8% slack accepts a slightly smaller bake instead of jumping a step: on the ladder 14, 20,
// 28, a size of 15 asks for 13.8 and takes 14, while 16 asks for 14.72 and takes 20. Sizes past
// the top use the largest bake; an empty ladder gives -1.
int TrueTypeFont::SizeBucket(float pixelSize) const {
    for (std::size_t i = 0; i < _sizes.size(); ++i)
        if (_sizes[i] >= pixelSize * 0.92f) return static_cast<int>(i);
    return static_cast<int>(_sizes.size()) - 1;
}

const ui::GlyphInfo* TrueTypeFont::Glyph(char32_t c, bool bold, float pixelSize) const {
    const int bucket = SizeBucket(pixelSize);
    // The wanted weight is searched through all its sizes before the other weight is tried, so a
    // glyph missing in bold shows in regular rather than not at all.
    for (int face : {bold ? 1 : 0, bold ? 0 : 1}) {
        const auto& bakes = _bakes[face];
        if (bakes.empty()) continue;
        const int n = static_cast<int>(bakes.size());
        // The size asked for, then smaller ones (a larger bake may lack the glyph), then larger ones.
        for (int i = std::min(bucket, n - 1); i >= 0; --i)
            if (const ui::GlyphInfo* g = bakes[i].Find(c)) return g;
        for (int i = bucket + 1; i < n; ++i)
            if (const ui::GlyphInfo* g = bakes[i].Find(c)) return g;
    }
    return nullptr;
}

std::unique_ptr<TrueTypeFont> TrueTypeFont::LoadDejaVu(float scale) {
    const auto dir = FindFontDirectory();
    if (!dir) {
        Log::Error(
            "UI font missing: DejaVuSans.ttf was not found in /usr/share/fonts/truetype/dejavu (Debian "
            "package "
            "fonts-dejavu-core) nor in $FRYDAY_FONT_DIR; text will not show");
        return nullptr;
    }
    const std::filesystem::path files[2] = {*dir / "DejaVuSans.ttf", *dir / "DejaVuSans-Bold.ttf"};
    std::vector<unsigned char> data[2];
    stbtt_fontinfo info[2];
    for (int f = 0; f < 2; ++f) {
        auto bytes = ReadFile(files[f]);
        if (!bytes && f == 1) bytes = ReadFile(files[0]);  // no bold face: the regular one stands in
        if (!bytes ||
            !stbtt_InitFont(&info[f], bytes->data(), stbtt_GetFontOffsetForIndex(bytes->data(), 0))) {
            Log::Error("UI font unreadable: " + files[f].string() + "; text will not show");
            return nullptr;
        }
        data[f] = std::move(*bytes);
        // The font info points into the data; re-initialise on the moved buffer.
        stbtt_InitFont(&info[f], data[f].data(), stbtt_GetFontOffsetForIndex(data[f].data(), 0));
    }

    auto font = std::unique_ptr<TrueTypeFont>(new TrueTypeFont());
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info[0], &ascent, &descent, &gap);
    // Scale for one pixel per em, so the three metrics become fractions of the em; stb gives the
    // descent as negative below the baseline, hence the sign flip.
    const float em = stbtt_ScaleForMappingEmToPixels(&info[0], 1.0f);
    font->_ascent = ascent * em;
    font->_descent = -descent * em;
    font->_lineGap = gap * em;
    font->_width = kAtlasWidth;
    font->_height = kAtlasHeight;
    font->_pixels.assign(std::size_t(kAtlasWidth) * kAtlasHeight, 0);

    stbtt_pack_context pack;
    // The packer is told the atlas is four rows shorter than it is, which keeps those rows free
    // for the white block; one pixel of padding keeps filtering from picking up a neighbouring
    // glyph.
    if (!stbtt_PackBegin(&pack, font->_pixels.data(), kAtlasWidth, kAtlasHeight - kWhiteBlock, kAtlasWidth, 1,
                         nullptr)) {
        Log::Error("UI font atlas could not be set up; text will not show");
        return nullptr;
    }
    stbtt_PackSetSkipMissingCodepoints(&pack, 1);
    // NaN or infinity falls back to 1; clamp alone would let NaN through.
    scale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 2.0f) : 1.0f;
    font->_scale = scale;
    for (float designed : kSizes) {
        const float size = std::round(designed * scale);
        const unsigned over = size <= 28 ? 2 : 1;
        stbtt_PackSetOversampling(&pack, over, over);
        bool packed = true;
        for (int f = 0; f < 2 && packed; ++f) {
            std::vector<int> codes;
            for (int c = 32; c < 127; ++c) codes.push_back(c);
            // Tested on the designed size, not the scaled one, so the character set of a step does
            // not change with the interface scale.
            if (designed < kLargeFrom)
                for (int c = 160; c < 256; ++c) codes.push_back(c);
            for (char32_t c : kSymbols) codes.push_back(static_cast<int>(c));
            // Characters the face lacks are dropped, so Find returns null for them and Glyph can
            // try another bake instead of showing the missing-glyph box.
            std::erase_if(codes, [&](int c) { return c != ' ' && stbtt_FindGlyphIndex(&info[f], c) == 0; });
            std::vector<stbtt_packedchar> chars(codes.size());
            stbtt_pack_range range{};
            // STBTT_POINT_SIZE makes stb read the size as pixels per em; a plain number would mean
            // the height from ascent to descent.
            range.font_size = STBTT_POINT_SIZE(size);
            range.array_of_unicode_codepoints = codes.data();
            range.num_chars = static_cast<int>(codes.size());
            range.chardata_for_range = chars.data();
            if (!stbtt_PackFontRanges(&pack, data[f].data(), 0, &range, 1)) {
                packed = false;
                break;
            }
            Bake bake;
            bake.size = size;
            for (std::size_t i = 0; i < codes.size(); ++i) {
                const stbtt_packedchar& pc = chars[i];
                ui::GlyphInfo g;
                g.advance = pc.xadvance / size;
                g.x0 = pc.xoff / size;
                g.x1 = pc.xoff2 / size;
                // stb counts y down from the baseline, so top and bottom swap with the sign: at
                // size 20, yoff -15 and yoff2 4 give y1 0.75 and y0 -0.2.
                g.y0 = -pc.yoff2 / size;
                g.y1 = -pc.yoff / size;
                g.uv = {float(pc.x0) / kAtlasWidth, float(pc.y0) / kAtlasHeight, float(pc.x1) / kAtlasWidth,
                        float(pc.y1) / kAtlasHeight};
                g.visible = codes[i] != ' ' && pc.x1 > pc.x0;
                const auto code = static_cast<char32_t>(codes[i]);
                if (code < 256) {
                    bake.latin[code] = g;
                    bake.hasLatin[code] = true;
                } else {
                    bake.other.emplace(code, g);
                }
            }
            font->_bakes[f].push_back(std::move(bake));
        }
        if (!packed) {
            Log::Warning("UI font atlas is full at " + std::to_string(int(size)) +
                         " px; larger text is scaled up");
            // Keep both faces at the same sizes.
            if (font->_bakes[1].size() < font->_bakes[0].size()) font->_bakes[0].pop_back();
            break;
        }
        // Reached only when both faces were packed, so _sizes[i] describes _bakes[0][i] and
        // _bakes[1][i] alike.
        font->_sizes.push_back(size);
    }
    stbtt_PackEnd(&pack);
    if (font->_sizes.empty()) {
        Log::Error("UI font atlas is empty; text will not show");
        return nullptr;
    }

    for (int y = kAtlasHeight - kWhiteBlock; y < kAtlasHeight; ++y)
        for (int x = 0; x < kWhiteBlock; ++x) font->_pixels[std::size_t(y) * kAtlasWidth + x] = 255;
    // The rectangle is drawn in by one texel on each side (x 1 to 3, y 2045 to 2047), so linear
    // filtering does not blend in the empty texels around the block.
    font->_whiteUv = {1.0f / kAtlasWidth, float(kAtlasHeight - kWhiteBlock + 1) / kAtlasHeight,
                      float(kWhiteBlock - 1) / kAtlasWidth, float(kAtlasHeight - 1) / kAtlasHeight};
    return font;
}

}  // namespace engine::platform
