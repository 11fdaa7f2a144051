// The UI's painted pictures: sampling tiles instead of every pixel must not change a single one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "game/content/ScreensArt.h"

namespace {

using engine::Color;
using engine::Vec2;
namespace art = game::art;

// Every pixel sampled on its own: what a layer must come to.
engine::TextureData EveryPixel(int size, const std::function<float(Vec2)>& distance, const Color& color) {
    // The slow but plain way to paint one layer, used as the yardstick for the tiled painter.
    // Shapes are functions that give a distance in a unit square, negative inside and positive
    // outside.
    engine::TextureData t;
    t.width = t.height = size;
    t.pixels.assign(std::size_t(size) * size * 4, 0);
    const float px = 1.0f / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples the middle of the pixel. Rows count downwards while y in the unit square
            // points up, hence the one minus. Dividing by the pixel size turns the distance into
            // pixels.
            const float d = distance({(x + 0.5f) * px, 1.0f - (y + 0.5f) * px}) / px;
            // Softens the edge over one pixel: a centre exactly on the outline gets 0.5, half a
            // pixel inside gives full cover and half a pixel outside gives none.
            const float a = color.a * std::clamp(0.5f - d, 0.0f, 1.0f);
            if (a > 0) t.SetPixel(x, y, {color.r, color.g, color.b, a});
        }
    }
    return t;
}

// Paints each shape both ways and compares the bytes. The shapes vary in how much of the picture
// they fill and how thin they are, and the sizes 100 and 77 are not powers of two.
TEST(ScreensArt, TiledLayersMatchEveryPixelSampledAlone) {
    struct Case {
        const char* name;
        int size;
        std::function<float(Vec2)> distance;
    };
    const std::vector<Case> cases = {
        {"small circle", 192,
         [](Vec2 p) {
             return art::Circle(p, {0.31f, 0.62f}, 0.05f);
         }},
        {"covers all", 64,
         [](Vec2 p) {
             return art::RoundedBox(p, {0.5f, 0.5f}, {0.7f, 0.7f}, 0.1f);
         }},
        {"star", 192,
         [](Vec2 p) {
             return art::Star(p, {0.5f, 0.47f}, 0.44f, 0.5f) - 0.02f;
         }},
        {"thin ellipse", 192,
         [](Vec2 p) {
             // Only about 4 by 2.5 pixels in radius at this size, so a painter that judged a tile
             // by too few samples could miss it altogether.
             return art::Ellipse(p, {0.47f, 0.72f}, {0.022f, 0.013f});
         }},
        {"wide ellipse", 192,
         [](Vec2 p) {
             return art::Ellipse(p, {0.5f, 0.5f}, {0.38f, 0.3f});
         }},
        {"wavy box", 192,
         [](Vec2 p) {
             // The sine can add a slope of up to 0.012 times 60, or 0.72, so the sum is no longer
             // a true distance and can change faster than the position does. Skipping tiles by
             // distance has to leave room for that.
             return art::RoundedBox(p, {0.5f, 0.485f}, {0.41f, 0.024f}, 0.02f) +
                    0.012f * std::sin(p.x * 60.0f);
         }},
        {"rotated bar", 100,
         [](Vec2 p) {
             // The box is described upright; the rotation is applied to the sample point before
             // the box sees it.
             return art::Rotated(p, {0.5f, 0.6f}, 17, [](Vec2 r) {
                 return art::RoundedBox(r, {0.5f, 0.6f}, {0.035f, 0.2f}, 0.015f);
             });
         }},
        {"trapezoid", 77,
         [](Vec2 p) {
             return art::Trapezoid(p, {0.5f, 0.33f}, 0.22f, 0.3f, 0.22f) - 0.015f;
         }},
    };
    const Color color = Color::Hex(0xE9A04A, 0.8f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        art::Painter painter(c.size);
        painter.Layer(c.distance, color);
        const engine::TextureData tiled = painter.Texture();
        const engine::TextureData reference = EveryPixel(c.size, c.distance, color);
        ASSERT_EQ(tiled.pixels.size(), reference.pixels.size());
        std::size_t differing = 0;
        // One step of difference in a byte is allowed for rounding. Differences are counted, so a
        // bad shape gives one failure and not one for each byte.
        for (std::size_t i = 0; i < tiled.pixels.size(); ++i)
            if (std::abs(int(tiled.pixels[i]) - int(reference.pixels[i])) > 1) ++differing;
        EXPECT_EQ(differing, 0u);
    }
}

// Registering a painted texture only stores the function. The first Get runs it, and later reads
// use the result, so an unused picture costs no painting.
TEST(ScreensArt, APaintedTextureIsMadeOnceOnFirstRead) {
    int painted = 0;
    const engine::TextureHandle handle = engine::TextureLibrary::AddPainted(
        [&painted] {
            ++painted;
            art::Painter painter(16);
            painter.Layer([](Vec2 p) { return art::Circle(p, {0.5f, 0.5f}, 0.3f); }, Color::White());
            return painter.Texture();
        },
        "test/painted once");
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(engine::TextureLibrary::Find("test/painted once"), handle);
    const engine::TextureData* data = engine::TextureLibrary::Get(handle);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->width, 16);
    // This pixel's centre is about 0.04 from the middle of a circle with radius 0.3, so it is
    // fully covered. The corner pixel is about 0.66 away and stays clear.
    EXPECT_EQ(data->GetPixel(8, 8).a, 1.0f);
    EXPECT_EQ(data->GetPixel(0, 0).a, 0.0f);
    engine::TextureLibrary::Get(handle);
    EXPECT_EQ(painted, 1);
    // Still the first version: the second read must neither paint again nor mark the texture as
    // changed.
    EXPECT_EQ(engine::TextureLibrary::Version(handle), 1u);
}

}  // namespace
