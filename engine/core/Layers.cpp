/*
 * Maps layer names to indexes 0 to 31 and to mask bits through one shared table. Lookups call
 * EnsureDefaults first, so the defaults appear on first use unless SetNames has already filled the
 * table.
 */
#include "engine/core/Layers.hpp"

#include <array>

#include "engine/core/Log.hpp"

namespace engine {
namespace {
std::array<std::string, Layers::Count> g_names;
bool g_initialised = false;

void EnsureDefaults() {
    if (g_initialised) return;
    g_initialised = true;
    const char* defaults[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
                              "Ground", "Interactable", "Character", "Stick", "Control",
                              "Environment", "Effects", "Bot", "Player"};
    for (size_t i = 0; i < std::size(defaults); ++i) g_names[i] = defaults[i];
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    EnsureDefaults();
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (g_names[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    EnsureDefaults();
    // Static, because the returned reference must outlive the call.
    static const std::string empty;
    return layer >= 0 && layer < Count ? g_names[layer] : empty;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m = 0;
    for (auto n : names) {
        // With the default table "Water" is 4 and "UI" is 5, so together they give 16 | 32 = 48.
        int l = NameToLayer(n);
        if (l < 0) Log::Warning("unknown layer '" + std::string(n) + "' in a layer mask");
        else
            m |= 1u << l;
    }
    return m;
}

LayerMask Layers::GetMask(const std::vector<std::string>& names) {
    LayerMask m = 0;
    for (auto& n : names) {
        int l = NameToLayer(n);
        if (l < 0) Log::Warning("unknown layer '" + n + "' in a layer mask");
        else
            m |= 1u << l;
    }
    return m;
}

void Layers::SetNames(const std::vector<std::string>& names) {
    // Stops a later lookup from writing the defaults over these names.
    g_initialised = true;
    // Slots beyond a short list are cleared; names past the 32nd are dropped.
    for (int i = 0; i < Count; ++i) g_names[i] = i < static_cast<int>(names.size()) ? names[i] : "";
}

void Layers::ResetToDefaults() {
    g_initialised = false;
    // EnsureDefaults writes only the first 15 slots, so higher ones would keep their earlier
    // names.
    for (auto& n : g_names) n.clear();
    EnsureDefaults();
}

}  // namespace engine
