#pragma once
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// How a surface is shaded. Objects whose materials differ only in colour draw in one batch.
struct Material {
    std::string name;
    Color color = Color::White();
    TextureHandle texture = 0;
    // Texture repeats per unit of world length on the surface's dominant plane (floors, walls of any size),
    // instead of following the mesh's own coordinates.
    bool worldUv = false;
    float uvScale = 1.0f;
    bool transparent = false;         // blended, drawn after opaque surfaces, back to front
    Color emissive = Color::Black();  // added light: lamps, screens, the menu board
    bool unlit = false;               // colour as is (signs, icons)
    bool doubleSided = false;
    // Off for surfaces the sun must pass: the ceiling (so the room is lit from above), sky-facing dressing.
    bool castsShadow = true;

    static Material Colored(const Color& color, std::string name = {}) {
        Material m;
        m.color = color;
        m.name = std::move(name);
        return m;
    }
};

}  // namespace engine
