#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh at its object's transform.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshHandle mesh, Material material) : mesh(mesh), material(std::move(material)) {}

    MeshHandle mesh = 0;
    Material material;
    // Set by an enabled Outline above or on this object; the renderer draws the silhouette.
    bool outline = false;
    Color outlineColor = Color::Hex(0xFFD23F);
    float outlineWidth = 0.02f;

    // World-space bounds of the mesh, cached by the transform's version.
    Aabb WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every enabled renderer on an active object (order not kept).
    static const std::vector<MeshRenderer*>& Active();

private:
    void Unregister();
    std::size_t _activeIndex = static_cast<std::size_t>(-1);
    mutable std::uint64_t _boundsVersion = ~std::uint64_t(0);
    mutable MeshHandle _boundsMesh = 0;
    mutable Aabb _worldBounds;
};

// Switches an outline on every mesh of its object and the object's children while enabled.
class Outline : public Component {
public:
    Color color = Color::Hex(0xFFD23F);
    float width = 0.025f;

    Outline() { SetEnabled(false); }
    void OnEnable() override { Apply(true); }
    void OnDisable() override { Apply(false); }

private:
    void Apply(bool on);
};

}  // namespace engine
