/*
 * Loads the colour schemes, picks one when the location changes and applies it to the shared
 * render settings, sun, camera and materials. A location change filters the schemes by location,
 * draws one or takes the stored one, and passes it through SetScheme to UpdateColors. The store
 * overwrites part of the lighting, and the menu repaints the current scheme over it. The scheme
 * pointers point into the schemes list, so that list must not grow or shrink while they are in
 * use.
 */
#include "game/managers/ColorSchemeManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/io/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/Shader.hpp"
#include "framework/managers/Registries.hpp"
#include "framework/managers/StorageManager.hpp"
#include "game/Events.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::managers {

using framework::StorageManager;

namespace {
// The way 8-bit colours blend: each channel rounded to a byte.
engine::Color Lerp8(const engine::Color& a, const engine::Color& b, float t) {
    // The blend works on whole byte values and drops the fraction: going from 0 to 1 at t 0.1
    // gives 25.5, cut to 25, so the channel becomes 25/255.
    auto ch = [t](float x, float y) {
        int xa = static_cast<int>(std::round(x * 255.0f)), ya = static_cast<int>(std::round(y * 255.0f));
        return static_cast<float>(static_cast<int>(float(xa) + float(ya - xa) * t)) / 255.0f;
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}
void Paint(std::string_view material, const engine::Color& c) {
    framework::MaterialsManager::GetMaterialByName(material)->SetColor("_BaseColor", c);
}
}  // namespace

void ColorSchemeManager::Initialise() {
    schemes.clear();
    previousScheme = currentScheme = defaultScheme = nullptr;
    for (const auto& e : engine::Resources::List("ColorSchemes", ".yaml"))
        schemes.push_back(Scheme::FromNode(engine::Resources::LoadYaml("ColorSchemes", e.name).root(), e.name));
    // Taken only after the list is filled, since adding a scheme can move the earlier ones in
    // memory.
    if (!schemes.empty()) defaultScheme = &schemes.front();
    // A value of -1 stands for no stored choice and makes the next location change draw at random.
    lastSavedScheme = StorageManager::GetInt(lastSavedSchemeKey, -1);
    Events::LocationChanged += framework::Function<&ColorSchemeManager::OnLocationChanged>();
    Events::MenuState += framework::Function<&ColorSchemeManager::OnMenuState>();
    Events::StoreState += framework::Function<&ColorSchemeManager::ApplyStoreLights>();
    Events::ApplicationFinished += framework::Function<&ColorSchemeManager::OnApplicationFinished>();
}

void ColorSchemeManager::OnLocationChanged(int index) {
    std::vector<const Scheme*> own;
    for (const Scheme& s : schemes)
        if (s.locationIndex == index) own.push_back(&s);
    // Sorting makes the drawn position match schemeIndex when a location's schemes are numbered 0,
    // 1, 2 and so on; the stored position is looked up by that index after a restart.
    std::stable_sort(own.begin(), own.end(), [](auto* a, auto* b) { return a->schemeIndex < b->schemeIndex; });
    if (own.empty()) {
        engine::Log::Warning("no colour scheme for location " + std::to_string(index) + "; colours left as they are");
        return;
    }
    const Scheme* chosen = nullptr;
    if (lastSavedScheme == -1) {
        int position = engine::Random::Global().Range(0, static_cast<int>(own.size()));
        lastSavedScheme = position;
        StorageManager::SetInt(lastSavedSchemeKey, lastSavedScheme);
        StorageManager::Save();
        chosen = own[static_cast<size_t>(position)];
    } else {
        for (const Scheme* s : own)
            if (s->schemeIndex == lastSavedScheme) chosen = s;
        // The stored number may belong to schemes that have since changed.
        if (!chosen) chosen = own.front();
    }
    SetScheme(chosen);
    // Forgotten in memory only: the next location draws again, a restart keeps this one.
    lastSavedScheme = -1;
}

void ColorSchemeManager::SetScheme(const Scheme* scheme) {
    // Setting the current scheme again does nothing, so previousScheme keeps the one that was in
    // use before it.
    if (!scheme || scheme == currentScheme) return;
    previousScheme = currentScheme;
    currentScheme = scheme;
    UpdateColors(*scheme);
}

void ColorSchemeManager::UpdateColors(const Scheme& s) {
    engine::RenderSettings::ambientSkyColor = s.skyColor;
    engine::RenderSettings::ambientEquatorColor = s.equatorColor;
    engine::RenderSettings::ambientGroundColor = s.groundColor;
    // The single fog colour sits a tenth of the way from the start colour to the end colour, while
    // the shaders receive both ends.
    engine::RenderSettings::fogColor = Lerp8(s.fogStartColor, s.fogEndColor, 0.1f);
    if (engine::Light* sun = engine::Light::Sun()) {
        sun->color = s.directionalLightColor;
        sun->intensity = s.directionalIntensity;
    }
    engine::Shader::SetGlobalColor(fogStartColorPropertyName, s.fogStartColor);
    engine::Shader::SetGlobalColor(fogEndColorPropertyName, s.fogEndColor);
    // The far fog is the sky: the camera clears to it, so the course melts into it.
    if (engine::Camera* cam = engine::Camera::main()) cam->backgroundColor = s.fogEndColor;
    Paint(decorationMaterialName, s.decorationsColor);
    Paint(treesMaterialName, s.decorationsColor);
    Paint(platformMaterialName, s.platformsColor);
    Paint(crackMaterialName, s.platformsColor);
    Paint(floorMaterialName, s.floorColor);
    Paint(treeTrunkMaterialName, s.trunkColor);
    Paint(treeCrownMaterialName, s.crownColor);
    Paint(treeFlareMaterialName, s.flareColor);
    engine::Color bridge = s.platformsColor;
    // Bridge fronts take the platforms' colour with a fixed alpha, set on a copy so that the
    // scheme itself is untouched.
    bridge.a = 0.45f;
    Paint(bridgeFrontMaterialName, bridge);
}

// The ambient ground colour, the fog and the sun's intensity stay as the scheme set them.
void ColorSchemeManager::ApplyStoreLights() {
    auto& app = SettingsManager::application();
    engine::RenderSettings::ambientSkyColor = app.storeLightSky;
    engine::RenderSettings::ambientEquatorColor = app.storeLightEquator;
    if (engine::Light* sun = engine::Light::Sun()) sun->color = app.storeLightDirectional;
}

void ColorSchemeManager::OnMenuState() {
    // UpdateColors is called directly because SetScheme would return early for a scheme that is
    // already current.
    if (currentScheme) UpdateColors(*currentScheme);
}

void ColorSchemeManager::OnApplicationFinished() { SetScheme(defaultScheme); }

}  // namespace vantor::application::managers
