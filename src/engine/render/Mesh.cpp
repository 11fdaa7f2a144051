/*
 * Computes bounding boxes and holds the process-wide mesh store. Add moves a mesh to the heap and
 * returns its position plus one, which keeps 0 free for "no mesh"; Get and Name undo that offset.
 * One mutex guards the meshes, names and name map together.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace engine {

void Aabb::Encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Aabb::Encapsulate(const Aabb& b) {
    // An empty box is inverted (1e30 down to -1e30), so adding its corners as points would stretch
    // this box over everything.
    if (b.IsEmpty()) return;
    Encapsulate(b.min);
    Encapsulate(b.max);
}

Aabb Aabb::Transformed(const Mat4& m) const {
    if (IsEmpty()) return *this;
    // Arvo's method: the new extents from the absolute rotation-scale part.
    const Vec3 center = Vec3(m * Vec4(Center(), 1.0f));
    const Vec3 half = Size() * 0.5f;
    // Half extents (1, 2, 3) turned 90 degrees about Y give an extent of (3, 2, 1).
    Vec3 extent{0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) extent[i] += std::abs(m[j][i]) * half[j];
    return {center - extent, center + extent};
}

void MeshData::RecalculateBounds() {
    bounds = Aabb::Empty();
    for (const auto& v : vertices) bounds.Encapsulate(v.position);
}

namespace {
struct Library {
    std::mutex mutex;
    std::vector<std::unique_ptr<MeshData>> meshes{};  // index = handle - 1
    std::vector<std::string> names;
    std::unordered_map<std::string, MeshHandle> byName;
};
Library& Lib() {
    static Library library;
    return library;
}
}  // namespace

MeshHandle MeshLibrary::Add(MeshData mesh, std::string name) {
    // Bounds that the caller has already filled in are kept.
    if (mesh.bounds.IsEmpty()) mesh.RecalculateBounds();
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.meshes.push_back(std::make_unique<MeshData>(std::move(mesh)));
    const auto handle = static_cast<MeshHandle>(lib.meshes.size());
    // A name used again leads to the newest mesh; the older one stays reachable by its handle.
    if (!name.empty()) lib.byName[name] = handle;
    lib.names.push_back(std::move(name));
    return handle;
}

const MeshData* MeshLibrary::Get(MeshHandle handle) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (handle == 0 || handle > lib.meshes.size()) return nullptr;
    return lib.meshes[handle - 1].get();
}

MeshHandle MeshLibrary::Find(std::string_view name) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    auto it = lib.byName.find(std::string(name));
    return it == lib.byName.end() ? 0 : it->second;
}

MeshHandle MeshLibrary::FindOrAdd(const std::string& name, const std::function<MeshData()>& make) {
    // Apart from the library's own lock, which Add takes: making a mesh may take a while.
    static std::mutex making;
    std::lock_guard lock(making);
    // Looking up and adding under one lock gives two threads that ask for the same name one mesh.
    // `make` must not call FindOrAdd, as this mutex is not recursive.
    if (const MeshHandle existing = Find(name)) return existing;
    return Add(make(), name);
}

const std::string& MeshLibrary::Name(MeshHandle handle) {
    static const std::string kNone;
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (handle == 0 || handle > lib.names.size()) return kNone;
    return lib.names[handle - 1];
}

std::size_t MeshLibrary::Count() {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    return lib.meshes.size();
}

}  // namespace engine
