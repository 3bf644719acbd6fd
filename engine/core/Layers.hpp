#pragma once
// Named layers (up to 32). The table starts with the engine's defaults and is replaced
// from the layers settings file at start; physics masks and camera culling use the bits.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using LayerMask = uint32_t;

class Layers {
public:
    static constexpr int Count = 32;
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // Mask of every named layer; unknown names are ignored with a warning.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static LayerMask GetMask(const std::vector<std::string>& names);
    // Sets the table: index = layer number; empty names are free slots.
    static void SetNames(const std::vector<std::string>& names);
    static void ResetToDefaults();
};

}  // namespace engine
