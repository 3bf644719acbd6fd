#pragma once
// Private to engine/render: the built-in shader texts. Each body is written once and
// compiled under the current context's version line (3.30 core or ES 3.00).
#ifndef LEAPLINE_ENGINE_RENDER_PRIVATE
#error "engine/render/private/ is for engine/render only: include its public headers instead"
#endif
#include <string_view>

namespace engine {

// Features a shader may be compiled with (a #define each); a source lists the ones it
// knows, and asking for others gives the plain program.
enum ShaderFeature : unsigned {
    kShaderPointLights = 1u << 0,  // POINT_LIGHTS: up to 8 point lights
    kShaderShadows = 1u << 1,      // SHADOWS: the sun's shadow map
    kShaderBaseMap = 1u << 2,      // BASE_MAP: the material has a texture (else white)
    kShaderFog = 1u << 3,          // FOG: the material is fogged (its _Fog is on)
    kShaderFeatureCount = 4,
};

struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
    unsigned features = 0;
};

const ShaderSource* FindShaderSource(std::string_view name);
// Every built-in, for tests that compile them all.
const ShaderSource* ShaderSources(size_t& count);

}  // namespace engine
