/*
 * Keeps one process-wide table of layer names and translates between names, indices and bit masks.
 * The table fills in its three built-in names on first use, and Reset returns it to that state.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n{};
        n[0] = "Default";
        n[2] = "Ignore Raycast";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

void Layers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= Count) {
        Log::Error("Layer index out of range: " + std::to_string(layer));
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
}

// Scans upwards, so the lowest index wins when two layers share a name. Unnamed slots are skipped,
// so an empty name gives -1.
int Layers::NameToLayer(std::string_view name) {
    auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= Count) return empty;
    return Names()[static_cast<std::size_t>(layer)];
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto name : names) {
        const int layer = NameToLayer(name);
        // Unknown names add no bit and log nothing: "Default" and "UI" give 1 | 32 = 33.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void Layers::Reset() {
    auto& names = Names();
    names = {};
    names[0] = "Default";
    names[2] = "Ignore Raycast";
    names[5] = "UI";
}

}  // namespace engine
