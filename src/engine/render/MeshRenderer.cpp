/*
 * Keeps one list of the enabled mesh renderers, caches their world bounds, and copies outline
 * settings onto a whole object tree. Enabling adds a renderer to the list; disabling and
 * destroying share one removal, which does nothing the second time.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {
namespace {
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::Active() {
    return Registry();
}

void MeshRenderer::OnEnable() {
    if (_activeIndex != kNotListed) return;
    auto& all = Registry();
    _activeIndex = all.size();
    all.push_back(this);
}

// Swap and pop: the last renderer moves into the freed slot and is told its new index, so nothing
// shifts. With three listed, removing index 0 puts the third there.
void MeshRenderer::Unregister() {
    if (_activeIndex == kNotListed) return;
    auto& all = Registry();
    if (_activeIndex < all.size() && all[_activeIndex] == this) {
        all[_activeIndex] = all.back();
        all[_activeIndex]->_activeIndex = _activeIndex;
        all.pop_back();
    }
    _activeIndex = kNotListed;
}

void MeshRenderer::OnDisable() {
    Unregister();
}
void MeshRenderer::OnDestroy() {
    Unregister();
}

Aabb MeshRenderer::WorldBounds() const {
    const Transform& t = Owner().GetTransform();
    // Moving the object or changing its mesh handle makes the cached box stale.
    if (_boundsVersion != t.Version() || _boundsMesh != mesh) {
        const MeshData* data = MeshLibrary::Get(mesh);
        _worldBounds = data ? data->bounds.Transformed(t.LocalToWorld()) : Aabb::Empty();
        _boundsVersion = t.Version();
        _boundsMesh = mesh;
    }
    return _worldBounds;
}

void Outline::Apply(bool on) {
    for (MeshRenderer* renderer : Owner().FindAllInChildren<MeshRenderer>(true)) {
        renderer->outline = on;
        renderer->outlineColor = color;
        renderer->outlineWidth = width;
    }
}

}  // namespace engine
