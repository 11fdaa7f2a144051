#pragma once
#include <optional>

#include "engine/ui/UiDrawList.h"

namespace engine::ui {

// A 2D affine map: p' = ax * p.x + ay * p.y + t (an element's space to its canvas's space).
struct Affine2 {
    Vec2 ax{1, 0}, ay{0, 1}, t{0, 0};
    Vec2 Apply(Vec2 p) const { return ax * p.x + ay * p.y + t; }
    // Keeps axes aligned (no rotation or skew), so rectangles stay rectangles.
    bool IsAxisAligned() const { return ax.y == 0 && ay.x == 0; }
    static Affine2 FromMat4(const Mat4& m) { return {Vec2(m[0]), Vec2(m[1]), Vec2(m[3])}; }
};

// The rounded box a shape-shaded triangle is cut from, in the element's space.
struct ShapeInfo {
    Vec2 center{0, 0};
    Vec2 half{0, 0};
    float radius = 0;
    float border = 0;
    float softness = 0;
};

// A polygon corner in the element's space, with its texture coordinate (v = 0 is the texture's top row).
struct UiPoint {
    Vec2 pos;
    Vec2 uv;
};

// Appends the triangles of one element after another to a draw list: maps them to canvas space, clips
// them to the current mask and culls what cannot be seen. Graphics call it from Populate.
class UiMeshBuilder {
public:
    explicit UiMeshBuilder(UiDrawList& list) : _list(list) {}

    void BeginLayer(const Canvas* canvas, bool worldSpace, int sortingOrder, const Mat4& canvasToWorld,
                    std::optional<Rect> visibleArea);
    // Puts the builder in an existing layer again (a nested sorting canvas ended).
    void ResumeLayer(std::size_t layerIndex);
    std::size_t CurrentLayer() const { return _layer; }

    void SetElement(const Affine2& toCanvas, float alpha, const Color& tint);
    void SetClip(std::optional<Rect> clip) { _clip = clip; }
    const std::optional<Rect>& Clip() const { return _clip; }
    const Affine2& ToCanvas() const { return _toCanvas; }

    // The atlas texture and its white texel; shapes and glyphs sample it, so they batch together.
    void SetAtlas(TextureId texture, Vec4 whiteUv) {
        _atlas = texture;
        _whiteUv = whiteUv;
    }
    TextureId Atlas() const { return _atlas; }
    // Screen pixels per canvas unit of the current layer (text picks its atlas size by it).
    void SetPixelScale(float scale) { _pixelScale = scale; }
    float PixelScale() const { return _pixelScale; }
    Vec2 WhiteUv() const { return {(_whiteUv.x + _whiteUv.z) * 0.5f, (_whiteUv.y + _whiteUv.w) * 0.5f}; }

    // The colour as drawn: multiplied by the element's tint and the groups' alpha, packed.
    std::uint32_t Pack(const Color& c) const;

    // A convex polygon, in the element's space.
    void Polygon(const UiPoint* points, int count, std::uint32_t color, UiShade shade, TextureId texture,
                 const ShapeInfo* shape);
    void Quad(const Rect& r, const Vec4& uv, std::uint32_t color, UiShade shade, TextureId texture,
              const ShapeInfo* shape = nullptr);

private:
    void Emit(UiVertex* vertices, int count, TextureId texture);
    UiDrawBatch& BatchFor(TextureId texture);

    UiDrawList& _list;
    std::size_t _layer = 0;
    bool _hasLayer = false;
    Affine2 _toCanvas;
    Color _tint{1, 1, 1, 1};
    std::optional<Rect> _clip;
    std::optional<Rect> _visible;
    TextureId _atlas = 0;
    Vec4 _whiteUv{0, 0, 0, 0};
    float _pixelScale = 1;
};

}  // namespace engine::ui
