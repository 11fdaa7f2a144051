#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Named layers, 32 of them; layer 0 is "Default". Masks are bit sets of layers.
class Layers {
public:
    static constexpr int Count = 32;
    static void Define(int layer, std::string_view name);
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static const std::string& LayerToName(int layer);
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void Reset();
};

using LayerMask = std::uint32_t;
constexpr LayerMask AllLayers = 0xFFFFFFFFu;

}  // namespace engine
