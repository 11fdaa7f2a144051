#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/ui/Font.h"

namespace engine::platform {

// DejaVu Sans (regular and bold) baked with stb_truetype into one 8-bit coverage atlas, at a ladder of
// pixel sizes so text is sharp from small labels to big titles. A white block in the atlas lets plain
// boxes batch with text. The atlas pixels stay on the CPU; the UI renderer uploads them.
class TrueTypeFont final : public ui::Font {
public:
    // The fonts' folder: $FRYDAY_FONT_DIR, else Debian's fonts-dejavu-core place. Null with a logged error
    // naming the files and the package when they cannot be read.
    // The ladder of sizes is multiplied by `scale` (the interface size in use), so text at any interface
    // size is drawn from a bake made for it, as sharp as at the designed size.
    static std::unique_ptr<TrueTypeFont> LoadDejaVu(float scale = 1.0f);
    static std::optional<std::filesystem::path> FindFontDirectory();

    float Ascent() const override { return _ascent; }
    float Descent() const override { return _descent; }
    float LineGap() const override { return _lineGap; }
    const ui::GlyphInfo* Glyph(char32_t c, bool bold, float pixelSize) const override;
    int SizeBucket(float pixelSize) const override;
    ui::TextureId Texture() const override { return 0; }
    Vec4 WhiteUv() const override { return _whiteUv; }
    const unsigned char* Coverage(int& width, int& height) const override {
        width = _width;
        height = _height;
        return _pixels.empty() ? nullptr : _pixels.data();
    }

    int AtlasWidth() const { return _width; }
    int AtlasHeight() const { return _height; }
    const std::vector<unsigned char>& AtlasPixels() const { return _pixels; }
    const std::vector<float>& BakedSizes() const { return _sizes; }
    float BakedScale() const { return _scale; }

private:
    struct Bake {
        float size = 0;
        std::array<ui::GlyphInfo, 256> latin{};
        std::array<bool, 256> hasLatin{};
        std::unordered_map<char32_t, ui::GlyphInfo> other;
        const ui::GlyphInfo* Find(char32_t c) const;
    };
    // [face][size]: face 0 regular, 1 bold.
    std::vector<Bake> _bakes[2];
    std::vector<float> _sizes;
    std::vector<unsigned char> _pixels;
    int _width = 0, _height = 0;
    float _ascent = 0.93f, _descent = 0.24f, _lineGap = 0;
    Vec4 _whiteUv{0, 0, 0, 0};
    float _scale = 1.0f;
};

}  // namespace engine::platform
