/*
 * Turns polygons in an element's space into clipped, batched triangles in a shared draw list. The
 * caller begins a layer, then sets the clip and the element, and then adds shapes. Polygon maps
 * and culls the corners and trims them to the clip, and Emit appends the result to the current
 * layer. Vertices and indices are shared by all layers, so a batch is a contiguous range of
 * indices that ends as soon as something else is written after it.
 */
#include "engine/ui/UiMeshBuilder.h"

#include <algorithm>

namespace engine::ui {
namespace {

// Room for the largest accepted polygon: 8 corners, and cutting a convex shape by one line adds at
// most one, so four cuts give 12.
constexpr int kMaxClipped = 16;

// Only position, texture and local coordinates are blended. The other fields are equal on all
// corners of a polygon, so the copy of a already holds them.
UiVertex LerpVertex(const UiVertex& a, const UiVertex& b, float t) {
    UiVertex r = a;
    r.x = a.x + (b.x - a.x) * t;
    r.y = a.y + (b.y - a.y) * t;
    r.u = a.u + (b.u - a.u) * t;
    r.v = a.v + (b.v - a.v) * t;
    r.localX = a.localX + (b.localX - a.localX) * t;
    r.localY = a.localY + (b.localY - a.localY) * t;
    return r;
}

// Keeps the part of a polygon on one side of an axis-aligned line (Sutherland-Hodgman, one edge).
int ClipEdge(const UiVertex* in, int n, UiVertex* out, int axis, float bound, bool keepBelow) {
    auto inside = [&](const UiVertex& v) {
        const float c = axis == 0 ? v.x : v.y;
        return keepBelow ? c <= bound : c >= bound;
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const UiVertex& a = in[i];
        const UiVertex& b = in[(i + 1) % n];
        // Each edge adds its start if that is inside, and the crossing point if its ends lie on
        // different sides. With nothing inside, the result is 0 corners.
        const bool ia = inside(a), ib = inside(b);
        if (ia && m < kMaxClipped) out[m++] = a;
        if (ia != ib && m < kMaxClipped) {
            const float ca = axis == 0 ? a.x : a.y;
            const float cb = axis == 0 ? b.x : b.y;
            // The ends lie on different sides, so cb - ca is not zero. With the bound at 0 and an
            // edge from -10 to 30, t is 10 / 40 = 0.25.
            out[m++] = LerpVertex(a, b, (bound - ca) / (cb - ca));
        }
    }
    return m;
}

}  // namespace

void UiMeshBuilder::BeginLayer(const Canvas* canvas, bool worldSpace, int sortingOrder,
                               const Mat4& canvasToWorld, std::optional<Rect> visibleArea) {
    UiDrawLayer layer;
    layer.canvas = canvas;
    layer.worldSpace = worldSpace;
    layer.sortingOrder = sortingOrder;
    layer.canvasToWorld = canvasToWorld;
    _list.layers.push_back(std::move(layer));
    // Kept as an index, since a pointer into the vector would not survive its growth.
    _layer = _list.layers.size() - 1;
    _hasLayer = true;
    _visible = visibleArea;
    _clip.reset();
}

// An index past the end switches output off, and Emit then drops what it is given.
void UiMeshBuilder::ResumeLayer(std::size_t layerIndex) {
    _layer = layerIndex;
    _hasLayer = layerIndex < _list.layers.size();
}

// Must come before Pack for the same element, because the tint stored here, with the alpha folded
// in, goes into the packed colour.
void UiMeshBuilder::SetElement(const Affine2& toCanvas, float alpha, const Color& tint) {
    _toCanvas = toCanvas;
    _tint = tint;
    _tint.a *= alpha;
}

std::uint32_t UiMeshBuilder::Pack(const Color& c) const {
    return PackColor(Multiply(c, _tint));
}

// Call it before adding indices, as a new batch starts at the current end of the list. If a batch
// covers 0 to 6 and a nested layer then wrote 12 more, the end is 18, not 6, so a new batch
// starts.
UiDrawBatch& UiMeshBuilder::BatchFor(TextureId texture) {
    auto& batches = _list.layers[_layer].batches;
    // Batches also break when another layer wrote indices in between (a nested sorting canvas).
    if (batches.empty() || batches.back().texture != texture ||
        batches.back().firstIndex + batches.back().indexCount != _list.indices.size()) {
        batches.push_back({texture, static_cast<std::uint32_t>(_list.indices.size()), 0});
    }
    return batches.back();
}

void UiMeshBuilder::Emit(UiVertex* vertices, int count, TextureId texture) {
    if (count < 3 || !_hasLayer) return;
    const auto base = static_cast<std::uint32_t>(_list.vertices.size());
    _list.vertices.insert(_list.vertices.end(), vertices, vertices + count);
    UiDrawBatch& batch = BatchFor(texture);
    // A fan around the first corner, which suits convex polygons: 5 corners give (0,1,2), (0,2,3),
    // (0,3,4), so 9 indices.
    for (int i = 1; i + 1 < count; ++i) {
        _list.indices.push_back(base);
        _list.indices.push_back(base + i);
        _list.indices.push_back(base + i + 1);
    }
    batch.indexCount += static_cast<std::uint32_t>((count - 2) * 3);
}

void UiMeshBuilder::Polygon(const UiPoint* points, int count, std::uint32_t color, UiShade shade,
                            TextureId texture, const ShapeInfo* shape) {
    // The top byte of the packed colour is its alpha; at zero there is nothing to draw.
    if (count < 3 || count > 8 || (color >> 24) == 0) return;
    UiVertex a[kMaxClipped];
    UiVertex b[kMaxClipped];
    Vec2 lo{1e30f}, hi{-1e30f};
    for (int i = 0; i < count; ++i) {
        const Vec2 p = _toCanvas.Apply(points[i].pos);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        UiVertex& v = a[i];
        v.x = p.x;
        v.y = p.y;
        v.u = points[i].uv.x;
        v.v = points[i].uv.y;
        if (shape) {
            // Measured before the mapping to the canvas, so a rotated or scaled element keeps its
            // rounded box in its own units.
            v.localX = points[i].pos.x - shape->center.x;
            v.localY = points[i].pos.y - shape->center.y;
            v.halfW = shape->half.x;
            v.halfH = shape->half.y;
            v.radius = shape->radius;
            v.border = shape->border;
            v.softness = shape->softness;
        } else {
            v.localX = v.localY = v.halfW = v.halfH = v.radius = v.border = v.softness = 0;
        }
        v.shade = static_cast<float>(shade);
        v.color = color;
    }
    const Rect bounds = Rect::MinMax(lo, hi);
    // This only drops polygons that lie wholly outside; one that crosses the edge goes on uncut.
    if (_visible && !_visible->Overlaps(bounds)) return;
    if (_clip) {
        const Rect& c = *_clip;
        if (!c.Overlaps(bounds) || c.width <= 0 || c.height <= 0) return;
        if (lo.x < c.XMin() || lo.y < c.YMin() || hi.x > c.XMax() || hi.y > c.YMax()) {
            // The buffers swap roles on each pass. Four passes end in a again, which is the one
            // Emit reads.
            int n = ClipEdge(a, count, b, 0, c.XMin(), false);
            n = ClipEdge(b, n, a, 0, c.XMax(), true);
            n = ClipEdge(a, n, b, 1, c.YMin(), false);
            n = ClipEdge(b, n, a, 1, c.YMax(), true);
            count = n;
        }
    }
    Emit(a, count, texture);
}

void UiMeshBuilder::Quad(const Rect& r, const Vec4& uv, std::uint32_t color, UiShade shade, TextureId texture,
                         const ShapeInfo* shape) {
    // The corners go round the edge in order, as clipping and the fan need. The lower y takes
    // uv.w, the larger v, because v grows downwards in the texture.
    const UiPoint points[4] = {
        {{r.XMin(), r.YMin()}, {uv.x, uv.w}},
        {{r.XMax(), r.YMin()}, {uv.z, uv.w}},
        {{r.XMax(), r.YMax()}, {uv.z, uv.y}},
        {{r.XMin(), r.YMax()}, {uv.x, uv.y}},
    };
    Polygon(points, 4, color, shade, texture, shape);
}

}  // namespace engine::ui
