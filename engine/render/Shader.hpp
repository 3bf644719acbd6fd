#pragma once
// Shaders by name and the global shader values every shader can read.
//
// Built-in shaders (GLSL kept valid as 3.30 core and ES 3.00):
//   "Lit"        flat-shaded low-poly lighting: hemisphere ambient (sky, equator,
//                ground) and one directional light per vertex, its filtered shadow map
//                per pixel, up to eight point lights per pixel, "_Emission" glow, fog from the globals below, and the
//                "_FinalColor" tint blended over the lit colour by its alpha.
//   "Unlit"      colour x vertex colour x "_BaseMap"; fog unless "_Fog" is 0.
//   "Particles"  camera-facing quads, trails and lines; soft round sprites unless
//                "_Soft" is 0; additive when the material's blend is additive.
//   "Hidden/Custom/ScreenHole"  the full-screen pass: a circle of radius "_HoleRadius"
//                (global; 1 = fully open) around "_Center" (0..1 screen units), black
//                outside.
//
// Fog globals: "fogDistances" = (colour start, colour range, amount start, amount
// range) in world units of view depth; the fog colour runs from "startColor" to
// "endColor" over the colour range and covers the lit colour over the amount range.
// "fogOffset".x pushes the fog away from the camera; "fogOffset".y is a height below
// which things fog as if farther away (the void under the course melts into the sky).
// With no fog globals set there is no fog.
#include <string_view>

#include "engine/math/Math.hpp"
#include "engine/render/ShaderProperties.hpp"

namespace engine {

class Shader {
public:
    static bool Exists(std::string_view name);

    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalVector(std::string_view name, const Vector4& value);
    static void SetGlobalColor(std::string_view name, const Color& value);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture);
    static float GetGlobalFloat(std::string_view name);
    static Vector4 GetGlobalVector(std::string_view name);
    static Color GetGlobalColor(std::string_view name);
    static const PropertySheet& globals();
    static void ClearGlobals();
};

}  // namespace engine
