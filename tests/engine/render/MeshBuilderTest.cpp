/*
 * Checks generated meshes by their geometry instead of by stored vertex lists: a signed volume and
 * a winding check, both computed from index triples, are run on closed shapes and on a mesh joined
 * from transformed parts. Other tests read the bounds kept with a mesh and compare the handles
 * given out for shared primitives. The last test covers how an axis-aligned box is refitted after
 * a rotation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/MeshBuilder.h"

namespace {

using engine::MeshData;
using engine::Vec3;

// Signed volume of a closed mesh: positive only when every face winds outwards.
double SignedVolume(const MeshData& m) {
    double volume = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        // A triangle and the origin span a tetrahedron of signed volume a·(b×c)/6. Space outside
        // the solid is added by one face and taken away by another, so the mesh may lie anywhere,
        // but a hole would make the sum meaningless.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

// Every triangle's winding agrees with the normals of its corners.
int MisalignedTriangles(const MeshData& m) {
    int bad = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle collapsed to a line or point has no direction. Its dot product of zero would
        // be counted as misaligned below.
        if (glm::length(face) < 1e-10f) continue;
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++bad;
    }
    return bad;
}

constexpr double kPi = 3.14159265358979;

// A cube of side s with edges rounded to radius r: core, face slabs, edge quarter-cylinders, corner spheres.
double RoundedBoxVolume(double s, double r) {
    // For s = 2 and r = 0.3 the core edge is 1.4, and the terms are 2.744 + 3.528 + 1.188 + 0.113,
    // about 7.573 against 8 for the sharp cube.
    const double c = s - 2 * r;
    return c * c * c + 6 * c * c * r + 12 * c * kPi * r * r / 4 + 4.0 / 3.0 * kPi * r * r * r;
}

TEST(MeshBuilder, ClosedShapesWindOutwardsAndHoldTheirVolume) {
    // Round shapes are compared with their smooth formula, so they need slack: a 32-sided polygon
    // in a unit circle covers about 3.121, not 3.142. The square frustum is exact, its base of
    // radius 1 being a square of area 2. The capsule's 3 includes both caps, which leaves a
    // straight part of 2.
    struct Case {
        const char* name;
        std::function<MeshData()> build;
        double volume;
        double tolerance;  // relative, for the faceting
    } cases[] = {
        {"box",
         [] {
             return engine::meshes::Box({2, 3, 4});
         },
         24.0, 1e-5},
        {"rounded box",
         [] {
             return engine::meshes::RoundedBox({2, 2, 2}, 0.3f, 3);
         },
         RoundedBoxVolume(2, 0.3), 0.02},
        {"cylinder", [] { return engine::meshes::Cylinder(1, 2, 32); }, kPi * 2, 0.02},
        {"sphere", [] { return engine::meshes::Sphere(1, 32, 20); }, 4.0 / 3.0 * kPi, 0.03},
        {"capsule", [] { return engine::meshes::Capsule(0.5f, 3, 32, 8); },
         kPi * 0.25 * 2 + 4.0 / 3.0 * kPi * 0.125, 0.03},
        {"cone", [] { return engine::meshes::Cone(1, 3, 32); }, kPi * 1.0, 0.02},
        {"frustum", [] { return engine::meshes::Frustum(1, 0.5f, 3, 32); }, kPi * (1 + 0.5 + 0.25), 0.02},
        {"square frustum", [] { return engine::meshes::Frustum(1, 0.5f, 3, 4); }, 2.0 * (1 + 0.5 + 0.25),
         1e-4},
    };
    for (const Case& c : cases) {
        const MeshData mesh = c.build();
        ASSERT_FALSE(mesh.indices.empty()) << c.name;
        EXPECT_EQ(mesh.indices.size() % 3, 0u) << c.name;
        // Inward winding gives the negative volume, so this catches flipped faces as well as a
        // wrong size.
        EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * c.tolerance) << c.name;
        EXPECT_EQ(MisalignedTriangles(mesh), 0) << c.name;
    }
}

TEST(MeshBuilder, ShapesAreCentredWithTheSizeAsked) {
    const MeshData box = engine::meshes::Box({2, 1, 0.5f});
    EXPECT_EQ(box.bounds.min, (Vec3{-1, -0.5f, -0.25f}));
    EXPECT_EQ(box.bounds.max, (Vec3{1, 0.5f, 0.25f}));
    const MeshData capsule = engine::meshes::Capsule(0.5f, 2);
    // The height of a capsule includes its caps: 2 reaches from -1 to 1, not 0.5 further at each
    // end.
    EXPECT_NEAR(capsule.bounds.max.y, 1.0f, 1e-5f);
    EXPECT_NEAR(capsule.bounds.min.y, -1.0f, 1e-5f);
    const MeshData plane = engine::meshes::Plane(4, 2, 3);
    EXPECT_NEAR(plane.bounds.Size().x, 4.0f, 1e-5f);
    EXPECT_NEAR(plane.bounds.Size().z, 2.0f, 1e-5f);
    for (std::size_t i = 0; i + 2 < plane.indices.size(); i += 3) {
        const Vec3 a = plane.vertices[plane.indices[i]].position,
                   b = plane.vertices[plane.indices[i + 1]].position,
                   c = plane.vertices[plane.indices[i + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "the plane faces up";
    }
}

TEST(MeshBuilder, JoinedPartsKeepTheirPlacementColourAndWindingEvenMirrored) {
    engine::MeshBuilder builder;
    builder.AddBox({0, 1, 0}, {1, 1, 1}, engine::Color::Red());
    // The scale acts first, so the box is mirrored about its own centre and then moved to span x
    // from 2.5 to 3.5. Mirroring reverses the winding; if the builder did not turn the triangles
    // back, this box would count as -1 and the total volume would be 0 instead of 2.
    builder.Add(engine::meshes::Box({1, 1, 1}),
                glm::scale(glm::translate(engine::Mat4(1), {3, 0, 0}), {-1, 1, 1}), engine::Color::Green());
    const MeshData mesh = builder.Build();
    EXPECT_NEAR(SignedVolume(mesh), 2.0, 1e-4);
    EXPECT_EQ(MisalignedTriangles(mesh), 0);
    EXPECT_EQ(mesh.bounds.min, (Vec3{-0.5f, -0.5f, -0.5f}));
    EXPECT_EQ(mesh.bounds.max, (Vec3{3.5f, 1.5f, 0.5f}));
    // The front and back vertices stand for the first and the second box, which holds only while
    // parts are appended in the order they are added.
    EXPECT_EQ(mesh.vertices.front().color, (engine::Vec4{1, 0, 0, 1}));
    EXPECT_EQ(mesh.vertices.back().color, (engine::Vec4{0, 1, 0, 1}));
}

TEST(MeshBuilder, SharedMeshesAreBuiltOnce) {
    const auto a = engine::SharedMesh(engine::Primitive::Capsule);
    const auto b = engine::SharedMesh(engine::Primitive::Capsule);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(a, b);
    EXPECT_NE(engine::SharedMesh(engine::Primitive::Box), a);
    ASSERT_NE(engine::MeshLibrary::Get(a), nullptr);
    // The shared mesh can also be found by name, under the same handle.
    EXPECT_EQ(engine::MeshLibrary::Find("Capsule"), a);
}

TEST(Aabb, TransformedBoundsHoldTheRotatedBox) {
    engine::Aabb unit{Vec3(-1), Vec3(1)};
    const engine::Mat4 turn = glm::rotate(engine::Mat4(1), glm::radians(45.0f), Vec3(0, 1, 0));
    // The turn is applied before the move. A corner of the unit box lies √2 from the Y axis, so at
    // 45 degrees the half width grows from 1 to about 1.414 and the largest x is about 11.414; the
    // height stays as it was.
    const engine::Aabb turned = unit.Transformed(glm::translate(engine::Mat4(1), {10, 0, 0}) * turn);
    EXPECT_NEAR(turned.max.x, 10 + std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(turned.min.z, -std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(turned.max.y, 1.0f, 1e-5f);
}

}  // namespace
