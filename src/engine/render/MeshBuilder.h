#pragma once
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// Procedural low-poly shapes, centred on the origin (the plane lies on y = 0 facing up). Box faces get
// UVs in units of length, so a texture repeats once per unit.
namespace meshes {
MeshData Box(Vec3 size);
MeshData RoundedBox(Vec3 size, float radius, int segments = 2);
MeshData Cylinder(float radius, float height, int segments = 16);
// A cylinder whose ends differ in radius (a cup, a carton); four segments make a square one.
MeshData Frustum(float bottomRadius, float topRadius, float height, int segments = 16);
MeshData Sphere(float radius, int segments = 16, int rings = 10);
// Height is the full height, caps included.
MeshData Capsule(float radius, float height, int segments = 16, int capRings = 4);
MeshData Cone(float radius, float height, int segments = 16);
MeshData Plane(float width, float depth, int subdivisions = 1);
}  // namespace meshes

enum class Primitive { Box, RoundedBox, Cylinder, Sphere, Capsule, Cone, Plane };

// The shared unit mesh of a shape (box 1x1x1, rounded box 1x1x1 with 0.12 corners, cylinder and cone of
// radius 0.5 and height 1, sphere of radius 0.5, capsule of radius 0.5 and height 2, plane 1x1), built once.
MeshHandle SharedMesh(Primitive primitive);

// Joins shapes into one mesh, each placed by a matrix and painted a vertex colour: a prop made of a dozen
// parts becomes a single draw.
class MeshBuilder {
public:
    MeshBuilder& Add(const MeshData& part, const Mat4& placement, const Color& color = Color::White());
    MeshBuilder& AddBox(const Vec3& center, const Vec3& size, const Color& color,
                        const Quat& rotation = Quat{1, 0, 0, 0});
    MeshBuilder& AddRoundedBox(const Vec3& center, const Vec3& size, float radius, const Color& color,
                               const Quat& rotation = Quat{1, 0, 0, 0});
    MeshBuilder& AddCylinder(const Vec3& center, float radius, float height, const Color& color,
                             int segments = 14, const Quat& rotation = Quat{1, 0, 0, 0});
    MeshBuilder& AddFrustum(const Vec3& center, float bottomRadius, float topRadius, float height,
                            const Color& color, int segments = 14, const Quat& rotation = Quat{1, 0, 0, 0});
    MeshBuilder& AddSphere(const Vec3& center, float radius, const Color& color, int segments = 12);
    MeshBuilder& AddCone(const Vec3& center, float radius, float height, const Color& color,
                         int segments = 14);
    bool IsEmpty() const { return _mesh.vertices.empty(); }
    MeshData Build() const;
    MeshHandle BuildHandle(std::string name = {}) const;

private:
    MeshData _mesh;
};

}  // namespace engine
