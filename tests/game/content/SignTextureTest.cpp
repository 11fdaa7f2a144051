/*
 * Draws sign textures with a solid-block font and again with no font set, then measures each by
 * counting the pixels whose colour differs from the background. The suite's bool parameter chooses
 * between the two: SetUp installs the block font when it is true, and TearDown clears the current
 * font, which is state shared through engine::ui::Font. The tests pass the texture from
 * game::SignTexture to CountInk, which returns the ink in the margin band and the ink in total.
 * One test demands an empty band and enough ink, the other compares the ink of two sign sizes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "game/content/LevelDressingSigns.h"

namespace {

using engine::Color;

// A font whose every glyph is a solid block in its atlas: any glyph drawn past the margin shows.
class BlockFont final : public engine::ui::Font {
public:
    // All 64 × 64 = 4096 coverage values are full, so a glyph has ink wherever its quad is drawn.
    BlockFont() : _pixels(64 * 64, 255) {
        _glyph.advance = 0.6f;
        _glyph.x0 = 0.05f;
        _glyph.x1 = 0.55f;
        _glyph.y0 = -0.2f;
        _glyph.y1 = 0.9f;
        _glyph.uv = {0, 0, 0.5f, 0.5f};
        _glyph.visible = true;
        // The space keeps the block's advance of 0.6, so it takes the same room in a line without
        // being marked visible.
        _space = _glyph;
        _space.visible = false;
    }
    float Ascent() const override { return 0.93f; }
    float Descent() const override { return 0.24f; }
    float LineGap() const override { return 0; }
    // Anything but a space maps to the same block, so the ink depends on the layout and not on
    // letter shapes. The pointers refer to members and hold only while the font lives.
    const engine::ui::GlyphInfo* Glyph(char32_t c, bool, float) const override {
        return c == ' ' ? &_space : &_glyph;
    }
    int SizeBucket(float) const override { return 0; }
    engine::ui::TextureId Texture() const override { return 0; }
    engine::Vec4 WhiteUv() const override { return {0, 0, 0, 0}; }
    const unsigned char* Coverage(int& width, int& height) const override {
        width = height = 64;
        return _pixels.data();
    }

private:
    std::vector<unsigned char> _pixels;
    engine::ui::GlyphInfo _glyph, _space;
};

struct SignCase {
    const char* text;
    int width, height;
};

// The level's own signs and a few that would overflow if the text kept a fixed size.
const SignCase kSigns[] = {
    {"MENU\n\nBURGERS  FROM $5\nFRIES    FROM $3\nDRINKS   FROM $2\nSHAKES       $4", 1024, 493},
    {"ORDER HERE", 608, 129},
    {"FRY DAY", 874, 266},
    {"OPEN", 228, 95},
    {"TRY\nOUR\nDOUBLE\nCHEESE", 380, 494},
    {"A VERY LONG LINE THAT CANNOT FIT AT ANY COMFORTABLE SIZE", 400, 60},
    {"ONE\nTWO\nTHREE\nFOUR\nFIVE\nSIX\nSEVEN\nEIGHT", 120, 90},
};

// Inked pixels in the margin band, and inked pixels anywhere.
std::pair<int, int> CountInk(const engine::TextureData& t, const Color& background) {
    const int margin = game::SignMargin(t.width, t.height);
    // The outermost strip is left out of both counts. It is a fortieth of the shorter side but at
    // least 2 pixels: 493 / 40 = 12 for the menu board, max(2, 60 / 40) = 2 for the long line.
    const int border = std::max(2, std::min(t.width, t.height) / 40);
    int outside = 0, total = 0;
    for (int y = border; y < t.height - border; ++y)
        for (int x = border; x < t.width - border; ++x) {
            const Color c = t.GetPixel(x, y);
            // The channel differences must add up to 0.05 before a pixel counts, so small rounding
            // differences are not taken for ink.
            if (std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) <
                0.05f)
                continue;
            ++total;
            if (x < margin || y < margin || x >= t.width - margin || y >= t.height - margin) ++outside;
        }
    return {outside, total};
}

class SignTextureTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) engine::ui::Font::SetCurrent(std::make_shared<BlockFont>());
    }
    void TearDown() override { engine::ui::Font::SetCurrent(nullptr); }
};

TEST_P(SignTextureTest, TextIsDrawnAndNeverReachesTheFrame) {
    const Color ink = Color::Hex(0xFFE7A0), background = Color::Hex(0x2A2623);
    for (const SignCase& sign : kSigns) {
        const engine::TextureData t =
            game::SignTexture(sign.text, ink, background, sign.width, sign.height, ink);
        ASSERT_EQ(t.width, sign.width);
        const auto [outside, total] = CountInk(t, background);
        EXPECT_EQ(outside, 0) << sign.text;
        // At least half a percent of the area must be ink, for OPEN more than 228 × 95 / 200 = 108
        // pixels. Without this an empty texture would pass the margin check.
        EXPECT_GT(total, sign.width * sign.height / 200) << sign.text << ": the text shows";
    }
}

TEST_P(SignTextureTest, TheTextFillsTheSignRatherThanKeepingOneSize) {
    // The same word on a sign twice as large is drawn with about four times the ink.
    const Color ink = Color::White(), background = Color::Black();
    const auto small = CountInk(game::SignTexture("PICK UP", ink, background, 300, 80), background).second;
    const auto large = CountInk(game::SignTexture("PICK UP", ink, background, 600, 160), background).second;
    // Doubling both sides multiplies the area by 4, and the limits of 3 and 5 leave room for
    // rounding. A fixed text size would give a ratio near 1.
    EXPECT_GT(large, small * 3);
    EXPECT_LT(large, small * 5);
}

INSTANTIATE_TEST_SUITE_P(AtlasAndDotFonts, SignTextureTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FromTheAtlas" : "InDots"; });

}  // namespace
