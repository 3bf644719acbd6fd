#pragma once
// One of several colour schemes per location: ambient light, fog, sun and the colours
// of the shared scenery materials. Drawn at random when a location is entered and kept
// until the next one; a restart in the same location keeps the stored choice.
#include <string_view>
#include <vector>

#include "game/generation/Location.hpp"

namespace vantor::application::managers {

class ColorSchemeManager {
public:
    using Scheme = generation::Scheme;

    static constexpr std::string_view lastSavedSchemeKey = "lastSavedScheme";
    static constexpr std::string_view fogStartColorPropertyName = "startColor";
    static constexpr std::string_view fogEndColorPropertyName = "endColor";
    static constexpr std::string_view decorationMaterialName = "Background";
    static constexpr std::string_view treesMaterialName = "Background.trees";
    static constexpr std::string_view bridgeFrontMaterialName = "BridgeFront";
    static constexpr std::string_view platformMaterialName = "Platforms";
    static constexpr std::string_view crackMaterialName = "Crack";
    static constexpr std::string_view floorMaterialName = "Background.Ground";
    static constexpr std::string_view treeTrunkMaterialName = "Background.Tree.Trunk";
    static constexpr std::string_view treeCrownMaterialName = "Background.Tree.Crown";
    static constexpr std::string_view treeFlareMaterialName = "Background.Tree.Flare";

    static inline std::vector<Scheme> schemes;
    static inline const Scheme* previousScheme = nullptr;
    static inline const Scheme* currentScheme = nullptr;
    static inline const Scheme* defaultScheme = nullptr;
    static inline int lastSavedScheme = -1;

    static void Initialise();
    static void SetScheme(const Scheme* scheme);
    static void UpdateColors(const Scheme& scheme);
    // The store's lights (ambient sky and equator, sun colour); the menu puts the
    // scheme back.
    static void ApplyStoreLights();

private:
    static void OnLocationChanged(int index);
    static void OnMenuState();
    static void OnApplicationFinished();
};

}  // namespace vantor::application::managers
