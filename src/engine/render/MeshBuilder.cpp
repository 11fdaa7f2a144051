/*
 * Generates triangle meshes for simple shapes and merges coloured parts into one mesh. Round
 * shapes are written as a profile that Lathe turns around Y, with Disc closing flat ends; boxes
 * are put together from quads, and rounded boxes and planes from vertex grids. The helpers test
 * their triangles against a normal and order the indices to match, so the shapes need not care
 * about winding. SharedMesh registers one mesh per primitive, while MeshBuilder bakes placement
 * and colour into the vertices it collects.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Corners a, b, c, d must run around the edge of the quad, in either direction. The quad gets four
// vertices of its own, so adjoining quads keep hard edges. Texture coordinates run from 0 to
// uvSize.
void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Vec2 uvSize) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}, Vec4(1)});
    m.vertices.push_back({b, n, {uvSize.x, 0}, Vec4(1)});
    m.vertices.push_back({c, n, {uvSize.x, uvSize.y}, Vec4(1)});
    m.vertices.push_back({d, n, {0, uvSize.y}, Vec4(1)});
    // Two triangles whose winding faces along n.
    const Vec3 cross = glm::cross(b - a, c - a);
    // With a = (0,0,0), b = (1,0,0), c = (1,1,0) the cross product is (0,0,1). If n is (0,0,-1)
    // the dot product is negative, and the last two indices of both triangles swap.
    if (glm::dot(cross, n) >= 0) {
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
}

// Adds triangles for a grid of vertices (rows x cols), fixing each triangle's winding to face away from
// the centre given by outward().
template <class Outward>
void GridIndices(MeshData& m, std::uint32_t base, int rows, int cols, Outward outward) {
    for (int r = 0; r < rows - 1; ++r) {
        for (int c = 0; c < cols - 1; ++c) {
            // With base 0 and 3 columns the first cell has corners 0, 1, 3, 4. It is cut along the
            // diagonal from i0 to i3.
            const std::uint32_t i0 = base + r * cols + c, i1 = i0 + 1, i2 = i0 + cols, i3 = i2 + 1;
            auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t d) {
                const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position,
                           pd = m.vertices[d].position;
                const Vec3 cross = glm::cross(pb - pa, pd - pa);
                // The length is twice the triangle's area. Without area there is no direction to
                // compare below.
                if (glm::length(cross) < 1e-12f) return;  // degenerate at a pole
                const Vec3 out = outward((pa + pb + pd) / 3.0f,
                                         m.vertices[a].normal + m.vertices[b].normal + m.vertices[d].normal);
                if (glm::dot(cross, out) >= 0)
                    m.indices.insert(m.indices.end(), {a, b, d});
                else
                    m.indices.insert(m.indices.end(), {a, d, b});
            };
            tri(i0, i1, i3);
            tri(i0, i3, i2);
        }
    }
}

// A fan around a centre vertex. The rim has segments + 1 vertices, the last one back at the start,
// so a + 1 is a valid index for the final segment too. Texture coordinates trace a circle of
// radius 0.5 about (0.5, 0.5), whatever the disc's radius.
void Disc(MeshData& m, float radius, float y, bool up, int segments) {
    const Vec3 n = up ? math::Up : -math::Up;
    const auto center = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}, Vec4(1)});
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * i / segments;
        const Vec3 p{std::cos(a) * radius, y, std::sin(a) * radius};
        m.vertices.push_back({p, n, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f}, Vec4(1)});
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a = center + 1 + i, b = a + 1;
        const Vec3 cross = glm::cross(m.vertices[a].position - m.vertices[center].position,
                                      m.vertices[b].position - m.vertices[center].position);
        if (glm::dot(cross, n) >= 0)
            m.indices.insert(m.indices.end(), {center, a, b});
        else
            m.indices.insert(m.indices.end(), {center, b, a});
    }
}

// A surface of revolution around Y from a profile of (radius, y, normal radial part, normal y part).
struct ProfilePoint {
    float radius, y, nr, ny;
};
// Writes one row of vertices per profile point. The seam column appears twice, with u = 0 and u =
// 1, so a texture does not run backwards across the last segment: 16 segments make 17 columns. The
// profile needs at least two points, because v divides by its size less one.
void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const int cols = segments + 1;
    for (std::size_t r = 0; r < profile.size(); ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * s / segments;
            const float ca = std::cos(a), sa = std::sin(a);
            const ProfilePoint& p = profile[r];
            Vec3 n{ca * p.nr, p.ny, sa * p.nr};
            // A zero normal is left alone, since normalising it would give NaN.
            if (glm::length(n) > 0) n = glm::normalize(n);
            m.vertices.push_back({{ca * p.radius, p.y, sa * p.radius},
                                  n,
                                  {float(s) / segments, float(r) / float(profile.size() - 1)},
                                  Vec4(1)});
        }
    }
    // The profile's normals decide the winding, so normals that point inwards would turn the
    // surface inside out.
    GridIndices(m, base, static_cast<int>(profile.size()), cols,
                [](const Vec3&, const Vec3& normalSum) { return normalSum; });
}

}  // namespace

namespace meshes {

// Centred on the origin, with 24 vertices so that the edges stay sharp. Texture coordinates follow
// the size of the face: a 2 x 1 x 3 box has a top that runs to (2, 3), so textures repeat instead
// of stretching.
MeshData Box(Vec3 size) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    // +X, -X, +Y, -Y, +Z, -Z
    AddQuad(m, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0},
            {size.z, size.y});
    AddQuad(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-1, 0, 0},
            {size.z, size.y});
    AddQuad(m, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0},
            {size.x, size.z});
    AddQuad(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0},
            {size.x, size.z});
    AddQuad(m, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1},
            {size.x, size.y});
    AddQuad(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 0, -1},
            {size.x, size.y});
    m.RecalculateBounds();
    return m;
}

// Lays a grid over each of the six faces and pulls its points onto the surface that lies `radius`
// outside a smaller inner box. Flat parts, edges and corners all come from that one step. The
// radius is limited to half the shortest side. The plain Box fallback has texture coordinates by
// size, whereas the rounded faces run from 0 to 1.
MeshData RoundedBox(Vec3 size, float radius, int segments) {
    const Vec3 h = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    if (radius <= 1e-4f || segments < 1) return Box(size);
    const Vec3 inner = h - Vec3(radius);
    // Grid coordinates along one face axis: the flat span between the corners, and tan-spaced steps that
    // bend each edge up to 45 degrees, where the neighbouring face takes over.
    auto axis = [&](float innerHalf) {
        // The tangent turns equal steps of angle into grid distances, which spaces the points
        // evenly along an edge's arc. With innerHalf 0.4, radius 0.1 and 2 segments the values are
        // about -0.5, -0.441, -0.4, 0.4, 0.441, 0.5.
        std::vector<float> values;
        for (int k = segments; k >= 0; --k)
            values.push_back(-innerHalf - radius * std::tan(kPi * 0.25f * float(k) / segments));
        for (int k = 0; k <= segments; ++k)
            values.push_back(innerHalf + radius * std::tan(kPi * 0.25f * float(k) / segments));
        return values;
    };
    MeshData m;
    auto face = [&](int normalAxis, float sign) {
        // The two axes in the face's plane, in cyclic order: normalAxis 1 gives 2 and 0.
        const int ua = (normalAxis + 1) % 3, va = (normalAxis + 2) % 3;
        const std::vector<float> us = axis(inner[ua]), vs = axis(inner[va]);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (std::size_t j = 0; j < vs.size(); ++j) {
            for (std::size_t i = 0; i < us.size(); ++i) {
                Vec3 p{0};
                p[normalAxis] = sign * h[normalAxis];
                p[ua] = us[i];
                p[va] = vs[j];
                // c is the point of the inner box nearest to p. Along the face's axis p lies
                // `radius` beyond it, so p - c is never zero and can be normalised. In the flat
                // middle dir equals the face normal; past the inner box's edge it leans over.
                const Vec3 c = glm::clamp(p, -inner, inner);
                const Vec3 dir = glm::normalize(p - c);
                m.vertices.push_back({c + dir * radius,
                                      dir,
                                      {float(i) / float(us.size() - 1), float(j) / float(vs.size() - 1)},
                                      Vec4(1)});
            }
        }
        GridIndices(m, base, static_cast<int>(vs.size()), static_cast<int>(us.size()),
                    [](const Vec3&, const Vec3& ns) { return ns; });
    };
    for (int a = 0; a < 3; ++a) {
        face(a, 1.0f);
        face(a, -1.0f);
    }
    m.RecalculateBounds();
    return m;
}

// The rim exists once in the wall and once in each disc, so the side shades round while the ends
// stay flat. Fewer than 3 segments would enclose no volume.
MeshData Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    const float h = height * 0.5f;
    Lathe(m, {{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments);
    Disc(m, radius, h, true, segments);
    Disc(m, radius, -h, false, segments);
    m.RecalculateBounds();
    return m;
}

MeshData Frustum(float bottomRadius, float topRadius, float height, int segments) {
    segments = std::max(segments, 3);
    bottomRadius = std::max(bottomRadius, 0.0f);
    topRadius = std::max(topRadius, 0.0f);
    MeshData m;
    const float h = height * 0.5f;
    // The side's normal leans up as much as the wall leans in.
    const float slope = (bottomRadius - topRadius) / std::max(height, 1e-6f);
    // For bottomRadius 2, topRadius 1 and height 1 the slope is 1, len is 1.414 and the normal is
    // (0.707, 0.707), at right angles to a wall that goes 1 in and 1 up. A wider top makes the
    // slope negative, and the normal leans down.
    const float len = std::sqrt(1 + slope * slope);
    Lathe(m, {{bottomRadius, -h, 1 / len, slope / len}, {topRadius, h, 1 / len, slope / len}}, segments);
    // An end with radius 0 is a point and needs no disc.
    if (topRadius > 0) Disc(m, topRadius, h, true, segments);
    if (bottomRadius > 0) Disc(m, bottomRadius, -h, false, segments);
    m.RecalculateBounds();
    return m;
}

MeshData Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshData m;
    std::vector<ProfilePoint> profile;
    // The angle climbs from -90 to 90 degrees, bottom to top. On a circle about the origin its
    // cosine and sine give both the position, once scaled by the radius, and the unit normal.
    for (int r = 0; r <= rings; ++r) {
        const float a = -kPi * 0.5f + kPi * r / rings;
        profile.push_back({std::cos(a) * radius, std::sin(a) * radius, std::cos(a), std::sin(a)});
    }
    Lathe(m, profile, segments);
    m.RecalculateBounds();
    return m;
}

MeshData Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // The height includes both caps: radius 0.5 and height 2 leave half at 0.5, with ends at -1
    // and 1. A height below twice the radius gives a full sphere, taller than the height asked
    // for.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    MeshData m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= capRings; ++r) {
        const float a = -kPi * 0.5f + kPi * 0.5f * r / capRings;
        profile.push_back({std::cos(a) * radius, -half + std::sin(a) * radius, std::cos(a), std::sin(a)});
    }
    // Starts with a second ring at the equator. Between it and the last ring of the lower cap
    // Lathe spans the straight wall, so no separate cylinder is needed.
    for (int r = 0; r <= capRings; ++r) {
        const float a = kPi * 0.5f * r / capRings;
        profile.push_back({std::cos(a) * radius, half + std::sin(a) * radius, std::cos(a), std::sin(a)});
    }
    Lathe(m, profile, segments);
    m.RecalculateBounds();
    return m;
}

MeshData Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    const float h = height * 0.5f;
    const float slope = radius / std::max(height, 1e-6f);
    const float len = std::sqrt(1 + slope * slope);
    // The tip is a whole row of vertices at one point, each with the slanted normal of its own
    // column, so shading stays smooth around the side. GridIndices drops the triangles that
    // collapse there.
    Lathe(m, {{radius, -h, 1 / len, slope / len}, {0.0f, h, 1 / len, slope / len}}, segments);
    Disc(m, radius, -h, false, segments);
    m.RecalculateBounds();
    return m;
}

// Lies in XZ around the origin and faces up. Texture coordinates run to width and depth, so a 4 by
// 2 plane ends at (4, 2). Subdivisions add vertices without changing the shape; 1 gives a single
// quad.
MeshData Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    MeshData m;
    const int n = subdivisions + 1;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const float u = float(i) / subdivisions, v = float(j) / subdivisions;
            m.vertices.push_back(
                {{(u - 0.5f) * width, 0, (v - 0.5f) * depth}, math::Up, {u * width, v * depth}, Vec4(1)});
        }
    }
    GridIndices(m, 0, n, n, [](const Vec3&, const Vec3&) { return math::Up; });
    m.RecalculateBounds();
    return m;
}

}  // namespace meshes

// Makes a primitive's mesh at the first request and returns the same handle from then on. The lock
// spans both the check and the creation, so simultaneous first calls add one mesh.
MeshHandle SharedMesh(Primitive primitive) {
    static std::mutex mutex;
    // 0 marks a shape not made yet, which works because library handles start at 1. The enum value
    // is the index, so a further shape also needs a larger array.
    static std::array<MeshHandle, 7> handles{};
    std::lock_guard lock(mutex);
    auto& handle = handles[static_cast<std::size_t>(primitive)];
    if (handle) return handle;
    switch (primitive) {
        case Primitive::Box:
            handle = MeshLibrary::Add(meshes::Box(Vec3(1)), "Box");
            break;
        case Primitive::RoundedBox:
            handle = MeshLibrary::Add(meshes::RoundedBox(Vec3(1), 0.12f, 2), "RoundedBox");
            break;
        case Primitive::Cylinder:
            handle = MeshLibrary::Add(meshes::Cylinder(0.5f, 1, 16), "Cylinder");
            break;
        case Primitive::Sphere:
            handle = MeshLibrary::Add(meshes::Sphere(0.5f, 16, 10), "Sphere");
            break;
        case Primitive::Capsule:
            handle = MeshLibrary::Add(meshes::Capsule(0.5f, 2, 16, 4), "Capsule");
            break;
        case Primitive::Cone:
            handle = MeshLibrary::Add(meshes::Cone(0.5f, 1, 16), "Cone");
            break;
        case Primitive::Plane:
            handle = MeshLibrary::Add(meshes::Plane(1, 1, 1), "Plane");
            break;
    }
    return handle;
}

// Appends a transformed, tinted copy of the part. Its indices count from its own first vertex, so
// they are shifted by the number of vertices already here.
MeshBuilder& MeshBuilder::Add(const MeshData& part, const Mat4& placement, const Color& color) {
    const auto base = static_cast<std::uint32_t>(_mesh.vertices.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling: a
    // scale of (2, 1, 1) turns (0.707, 0.707, 0) into (0.354, 0.707, 0) before it is normalised.
    // The placement must be invertible, so no axis may be scaled to 0.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    // A mirroring placement, such as a scale of (-1, 1, 1), reverses the winding. The index loop
    // swaps two corners to keep front faces outwards.
    const bool mirrored = glm::determinant(glm::mat3(placement)) < 0;
    const Vec4 paint{color.r, color.g, color.b, color.a};
    for (const MeshVertex& v : part.vertices) {
        MeshVertex out = v;
        out.position = Vec3(placement * Vec4(v.position, 1));
        const Vec3 n = normalMatrix * v.normal;
        out.normal = glm::length(n) > 0 ? glm::normalize(n) : v.normal;
        // Colours multiply, so a part that already carries several paints keeps them under the
        // tint.
        out.color = v.color * paint;
        _mesh.vertices.push_back(out);
        _mesh.bounds.Encapsulate(out.position);
    }
    // Takes whole triangles and ignores one or two indices left over. Adding 2 to i, instead of
    // subtracting from the unsigned size, avoids a wrap when the part has no indices.
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        if (mirrored) {
            _mesh.indices.insert(_mesh.indices.end(), {base + part.indices[i], base + part.indices[i + 2],
                                                       base + part.indices[i + 1]});
        } else {
            _mesh.indices.insert(_mesh.indices.end(), {base + part.indices[i], base + part.indices[i + 1],
                                                       base + part.indices[i + 2]});
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddBox(const Vec3& center, const Vec3& size, const Color& color,
                                 const Quat& rotation) {
    // The rotation acts first, about the box's own centre, and the shift to `center` follows. The
    // other shapes that take a rotation use the same order.
    return Add(meshes::Box(size), glm::translate(Mat4(1), center) * glm::mat4_cast(rotation), color);
}

MeshBuilder& MeshBuilder::AddRoundedBox(const Vec3& center, const Vec3& size, float radius,
                                        const Color& color, const Quat& rotation) {
    return Add(meshes::RoundedBox(size, radius, 2),
               glm::translate(Mat4(1), center) * glm::mat4_cast(rotation), color);
}

MeshBuilder& MeshBuilder::AddCylinder(const Vec3& center, float radius, float height, const Color& color,
                                      int segments, const Quat& rotation) {
    return Add(meshes::Cylinder(radius, height, segments),
               glm::translate(Mat4(1), center) * glm::mat4_cast(rotation), color);
}

MeshBuilder& MeshBuilder::AddFrustum(const Vec3& center, float bottomRadius, float topRadius, float height,
                                     const Color& color, int segments, const Quat& rotation) {
    return Add(meshes::Frustum(bottomRadius, topRadius, height, segments),
               glm::translate(Mat4(1), center) * glm::mat4_cast(rotation), color);
}

MeshBuilder& MeshBuilder::AddSphere(const Vec3& center, float radius, const Color& color, int segments) {
    // Rings are two thirds of the segments, rounded down, but at least 4: 16 segments give 10
    // rings, while 5 would give 3 and get 4.
    return Add(meshes::Sphere(radius, segments, std::max(segments * 2 / 3, 4)),
               glm::translate(Mat4(1), center), color);
}

MeshBuilder& MeshBuilder::AddCone(const Vec3& center, float radius, float height, const Color& color,
                                  int segments) {
    return Add(meshes::Cone(radius, height, segments), glm::translate(Mat4(1), center), color);
}

// Returns a copy, so the builder can take more parts and be built again.
MeshData MeshBuilder::Build() const {
    return _mesh;
}

// Each call adds another copy to the library, even under the same name.
MeshHandle MeshBuilder::BuildHandle(std::string name) const {
    return MeshLibrary::Add(_mesh, std::move(name));
}

}  // namespace engine
