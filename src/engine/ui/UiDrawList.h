#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Canvas;

// How the fragment stage colours a vertex's triangle. The UI atlas reads as white with the glyph
// coverage in alpha, so glyphs and plain boxes are Texture-shaded from it and batch with shapes.
enum class UiShade : std::uint8_t {
    Texture = 0,  // colour × texture
    Shape = 1,    // colour × texture × the rounded-box coverage
};

// One vertex of the batch, in canvas units. local/half/radius/border/softness describe the rounded box
// the fragment stage cuts out (the position relative to the box centre interpolates across the quad).
struct UiVertex {
    float x, y;
    float u, v;
    float localX, localY;
    float halfW, halfH, radius, border;
    float softness, shade;
    std::uint32_t color;
};

struct UiDrawBatch {
    TextureId texture = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// The triangles of one canvas (or of a nested canvas that sorts on its own), in draw order.
struct UiDrawLayer {
    const Canvas* canvas = nullptr;
    bool worldSpace = false;
    int sortingOrder = 0;
    Mat4 canvasToWorld{1};  // screen canvases: canvas units to screen pixels
    std::vector<UiDrawBatch> batches;
};

// Everything the UI draws this frame; the platform's renderer uploads it as it is.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawLayer> layers;  // screen layers sorted by sortingOrder, then world layers

    void Clear() {
        vertices.clear();
        indices.clear();
        layers.clear();
    }
    std::size_t QuadCount() const { return indices.size() / 6; }
};

}  // namespace engine::ui
