#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct MeshVertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
    Vec4 color{1};  // multiplied with the material colour; lets one mesh carry several paints
};

struct Aabb {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    bool IsEmpty() const { return max.x < min.x; }
    void Encapsulate(const Vec3& p);
    void Encapsulate(const Aabb& b);
    // The box that holds these bounds after the transform.
    Aabb Transformed(const Mat4& m) const;
    static Aabb Empty() { return {Vec3(1e30f), Vec3(-1e30f)}; }
};

// Triangle mesh data on the CPU. Front faces wind so that (b - a) x (c - a) points outwards.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    Aabb bounds = Aabb::Empty();

    void RecalculateBounds();
};

// 0 means "no mesh".
using MeshHandle = std::uint32_t;

// Every mesh of the process, shared by all scenes; meshes never change once added, so the renderer
// uploads each once.
class MeshLibrary {
public:
    static MeshHandle Add(MeshData mesh, std::string name = {});
    static const MeshData* Get(MeshHandle handle);
    // A mesh added under this name, or 0.
    static MeshHandle Find(std::string_view name);
    // The mesh of this name, made by `make` the first time it is asked for and shared from then on.
    static MeshHandle FindOrAdd(const std::string& name, const std::function<MeshData()>& make);
    static const std::string& Name(MeshHandle handle);
    static std::size_t Count();
};

}  // namespace engine
