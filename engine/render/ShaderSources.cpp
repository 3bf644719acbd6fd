#include "ShaderSources.hpp"

#include <iterator>

namespace engine {
namespace {

#define MESH_INPUTS                               \
    "layout(location = 0) in vec3 a_Position;\n"  \
    "layout(location = 1) in vec3 a_Normal;\n"    \
    "layout(location = 2) in vec4 a_Color;\n"     \
    "layout(location = 3) in vec2 a_UV;\n"        \
    "layout(location = 4) in vec4 i_Model0;\n"    \
    "layout(location = 5) in vec4 i_Model1;\n"    \
    "layout(location = 6) in vec4 i_Model2;\n"    \
    "layout(location = 7) in vec4 i_Model3;\n"    \
    "layout(location = 8) in vec4 i_BaseColor;\n" \
    "layout(location = 9) in vec4 i_FinalColor;\n"

// View-depth fog into the location's colours (see Shader.hpp for the globals). The
// view depth and the height below the fog line are linear across a triangle, so the
// vertices give them; the pixels take the max() terms, the clamps and the blend (a large
// ground face reaches behind the camera, where a per-vertex max() would bend the fog).
// u_FogLinear holds the two ramps as scale and offset (colour, amount), worked out from
// "fogDistances" by the renderer, so a pixel has no division or branch.
#define FOG_VERTEX                                                               \
    "uniform vec4 fogOffset;\n"                                                  \
    "uniform vec3 u_CameraPos;\n"                                                \
    "uniform vec3 u_CameraForward;\n"                                            \
    "vec2 FogInputs(vec3 world) {\n"                                             \
    "    return vec2(dot(world - u_CameraPos, u_CameraForward) - fogOffset.x,\n" \
    "                fogOffset.y - world.y);\n"                                  \
    "}\n"

#define FOG_FRAGMENT                                                       \
    "uniform vec4 u_FogLinear;\n"                                          \
    "uniform vec4 startColor;\n"                                           \
    "uniform vec4 endColor;\n"                                             \
    "vec3 ApplyFog(vec3 c, vec2 f) {\n"                                    \
    "    float d = max(f.x, 0.0) + max(f.y, 0.0);\n"                       \
    "    vec2 t = clamp(d * u_FogLinear.xz + u_FogLinear.yw, 0.0, 1.0);\n" \
    "    return mix(c, mix(startColor.rgb, endColor.rgb, t.x), t.y);\n"    \
    "}\n"

// The model matrix of the instance and its normal matrix: the cofactor matrix keeps
// normals right under non-uniform scale (stretched platforms, ramps) at the cost of
// three cross products.
#define INSTANCE_CHUNK                                                                \
    "mat4 InstanceModel() { return mat4(i_Model0, i_Model1, i_Model2, i_Model3); }\n" \
    "vec3 InstanceNormal(mat4 m, vec3 n) {\n"                                         \
    "    mat3 r = mat3(m);\n"                                                         \
    "    return mat3(cross(r[1], r[2]), cross(r[2], r[0]), cross(r[0], r[1])) * n;\n" \
    "}\n"

// Unlit meshes. The vertices fold the final colour's blend into a factor and a term
// (c * (1 - a) + final * a), so a pixel without a texture only passes its colour on.
const char* kMeshVertex = MESH_INPUTS INSTANCE_CHUNK FOG_VERTEX
    "uniform mat4 u_ViewProj;\n"
    "out vec4 v_Color;\n"
    "#ifdef BASE_MAP\n"
    "out vec2 v_UV;\n"
    "out vec3 v_Add;\n"
    "#endif\n"
    "#ifdef FOG\n"
    "out vec2 v_Fog;\n"
    "#endif\n"
    "void main() {\n"
    "    vec4 world = InstanceModel() * vec4(a_Position, 1.0);\n"
    "    vec4 c = a_Color * i_BaseColor;\n"
    "#ifdef BASE_MAP\n"
    "    v_Color = vec4(c.rgb * (1.0 - i_FinalColor.a), c.a);\n"
    "    v_Add = i_FinalColor.rgb * i_FinalColor.a;\n"
    "    v_UV = a_UV;\n"
    "#else\n"
    "    v_Color = vec4(mix(c.rgb, i_FinalColor.rgb, i_FinalColor.a), c.a);\n"
    "#endif\n"
    "#ifdef FOG\n"
    "    v_Fog = FogInputs(world.xyz);\n"
    "#endif\n"
    "    gl_Position = u_ViewProj * world;\n"
    "}\n";

// The course is flat-shaded low poly, so the sun and the sky are lit per vertex (each
// face has its own vertices and one normal): the vertices fold the colour, the light,
// the emission and the final colour's blend into a term lit by the sky and one lit by
// the sun, and a pixel takes c = base + sun * shadow (times the texture, when the
// material has one; the final colour then stays a term of its own). Point lights stay
// per pixel, where their pools of light fall across large faces.
const char* kLitVertex = MESH_INPUTS INSTANCE_CHUNK FOG_VERTEX
    "uniform mat4 u_ViewProj;\n"
    "uniform mat4 u_LightViewProj;\n"
    "uniform vec3 u_AmbientSky;\n"
    "uniform vec3 u_AmbientEquator;\n"
    "uniform vec3 u_AmbientGround;\n"
    "uniform vec3 u_LightDir;\n"
    "uniform vec3 u_LightColor;\n"
    "uniform float _Emission;\n"
    "out vec4 v_Base;\n"
    "out vec2 v_Fog;\n"
    "#ifdef BASE_MAP\n"
    "out vec2 v_UV;\n"
    "out vec3 v_Add;\n"
    "#endif\n"
    "#ifdef SHADOWS\n"
    "out vec3 v_Sun;\n"
    "out vec3 v_Shadow;\n"
    "#endif\n"
    "#ifdef POINT_LIGHTS\n"
    "out vec3 v_World;\n"
    "out vec3 v_Normal;\n"
    "out vec3 v_Albedo;\n"
    "#endif\n"
    "void main() {\n"
    "    mat4 m = InstanceModel();\n"
    "    vec4 world = m * vec4(a_Position, 1.0);\n"
    "    vec3 n = normalize(InstanceNormal(m, a_Normal));\n"
    "    vec3 ambient = n.y >= 0.0 ? mix(u_AmbientEquator, u_AmbientSky, n.y)\n"
    "                              : mix(u_AmbientEquator, u_AmbientGround, -n.y);\n"
    "    float ndl = max(dot(n, u_LightDir), 0.0);\n"
    "    vec3 sun = u_LightColor * ndl;\n"
    "    vec4 color = a_Color * i_BaseColor;\n"
    "    vec3 albedo = color.rgb * (1.0 - i_FinalColor.a);\n"
    "    vec3 add = i_FinalColor.rgb * i_FinalColor.a;\n"
    "#ifdef SHADOWS\n"
    "    v_Base = vec4(albedo * (ambient + _Emission), color.a);\n"
    "    v_Sun = albedo * sun;\n"
    // The light's projection is orthographic (w = 1), so the map position is linear
    // across the triangle; the bias grows on faces turned from the light.
    "    vec3 p = (u_LightViewProj * world).xyz * 0.5 + 0.5;\n"
    "    p.z -= 0.0008 + 0.0025 * (1.0 - ndl);\n"
    "    v_Shadow = p;\n"
    "#else\n"
    "    v_Base = vec4(albedo * (ambient + sun + _Emission), color.a);\n"
    "#endif\n"
    "#ifdef BASE_MAP\n"
    "    v_Add = add;\n"
    "    v_UV = a_UV;\n"
    "#else\n"
    "    v_Base.rgb += add;\n"
    "#endif\n"
    "    v_Fog = FogInputs(world.xyz);\n"
    "#ifdef POINT_LIGHTS\n"
    "    v_World = world.xyz;\n"
    "    v_Normal = n;\n"
    "    v_Albedo = albedo;\n"
    "#endif\n"
    "    gl_Position = u_ViewProj * world;\n"
    "}\n";

const char* kLitFragment =
    "in vec4 v_Base;\n"
    "in vec2 v_Fog;\n"
    "#ifdef BASE_MAP\n"
    "in vec2 v_UV;\n"
    "in vec3 v_Add;\n"
    "uniform sampler2D _BaseMap;\n"
    "#endif\n"
    "#ifdef SHADOWS\n"
    "in vec3 v_Sun;\n"
    "in vec3 v_Shadow;\n"
    "#endif\n"
    "out vec4 o_Color;\n"
    // Only the variant for frames with point lights has them: the loop alone, even run
    // zero times, makes a software rasteriser's fragment code a third slower.
    "#ifdef POINT_LIGHTS\n"
    "in vec3 v_World;\n"
    "in vec3 v_Normal;\n"
    "in vec3 v_Albedo;\n"
    "uniform int u_PointCount;\n"
    "uniform vec4 u_PointPos[8];\n"
    "uniform vec4 u_PointColor[8];\n"
    "#endif\n" FOG_FRAGMENT
    // Only draws that reach into the shadow map's box have the lookup: everything
    // outside would be lit anyway, and the lookup is a third of a lit pixel's cost.
    "#ifdef SHADOWS\n"
    "uniform float u_ShadowStrength;\n"
    "uniform sampler2DShadow u_ShadowMap;\n"
    "float Shadow() {\n"
    "    vec3 p = v_Shadow;\n"
    "    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;\n"
    // One lookup: the map's linear filter compares the four nearest texels and blends
    // them, which softens the edge enough at this map size and costs a ninth of a 3x3
    // filter on a software rasteriser, where the lit pixels are most of the frame.
    "    return mix(1.0, texture(u_ShadowMap, p), u_ShadowStrength);\n"
    "}\n"
    "#endif\n"
    "void main() {\n"
    "    vec3 c = v_Base.rgb;\n"
    // Faces turned from the sun have no sun term, so their shadow does not matter.
    "#ifdef SHADOWS\n"
    "    c += v_Sun * Shadow();\n"
    "#endif\n"
    "#ifdef POINT_LIGHTS\n"
    "    vec3 n = normalize(v_Normal);\n"
    "    vec3 points = vec3(0.0);\n"
    "    for (int i = 0; i < 8; ++i) {\n"
    "        if (i >= u_PointCount) break;\n"
    "        vec3 d = u_PointPos[i].xyz - v_World;\n"
    "        float dist = length(d);\n"
    "        float att = clamp(1.0 - dist / u_PointPos[i].w, 0.0, 1.0);\n"
    "        float wrap = dot(n, d / max(dist, 1e-4)) * 0.5 + 0.5;\n"
    "        points += u_PointColor[i].rgb * (att * att * wrap);\n"
    "    }\n"
    "    c += v_Albedo * points;\n"
    "#endif\n"
    "    float alpha = v_Base.a;\n"
    "#ifdef BASE_MAP\n"
    "    vec4 t = texture(_BaseMap, v_UV);\n"
    "    c = c * t.rgb + v_Add;\n"
    "    alpha *= t.a;\n"
    "#endif\n"
    "    o_Color = vec4(ApplyFog(c, v_Fog), alpha);\n"
    "}\n";

const char* kUnlitFragment =
    "in vec4 v_Color;\n"
    "#ifdef BASE_MAP\n"
    "in vec2 v_UV;\n"
    "in vec3 v_Add;\n"
    "uniform sampler2D _BaseMap;\n"
    "#endif\n"
    "#ifdef FOG\n"
    "in vec2 v_Fog;\n" FOG_FRAGMENT
    "#endif\n"
    "out vec4 o_Color;\n"
    "void main() {\n"
    "    vec4 c = v_Color;\n"
    "#ifdef BASE_MAP\n"
    "    vec4 t = texture(_BaseMap, v_UV);\n"
    "    c = vec4(c.rgb * t.rgb + v_Add, c.a * t.a);\n"
    "#endif\n"
    "#ifdef FOG\n"
    "    c.rgb = ApplyFog(c.rgb, v_Fog);\n"
    "#endif\n"
    "    o_Color = c;\n"
    "}\n";

const char* kShadowVertex = MESH_INPUTS INSTANCE_CHUNK
    "uniform mat4 u_LightViewProj;\n"
    "void main() {\n"
    "    gl_Position = u_LightViewProj * (InstanceModel() * vec4(a_Position, 1.0));\n"
    "}\n";

// Depth only: the map has no colour to write.
const char* kShadowFragment = "void main() {}\n";

// Particles, trails and lines arrive in world space with their own colours.
const char* kParticlesVertex = MESH_INPUTS FOG_VERTEX
    "uniform mat4 u_ViewProj;\n"
    "#ifdef FOG\n"
    "out vec2 v_Fog;\n"
    "#endif\n"
    "out vec4 v_Color;\n"
    "out vec2 v_UV;\n"
    "void main() {\n"
    "#ifdef FOG\n"
    "    v_Fog = FogInputs(a_Position);\n"
    "#endif\n"
    "    v_Color = a_Color * i_BaseColor;\n"
    "    v_UV = a_UV;\n"
    "    gl_Position = u_ViewProj * vec4(a_Position, 1.0);\n"
    "}\n";

// The soft edge needs the UV without a texture too.
const char* kParticlesFragment =
    "in vec4 v_Color;\n"
    "in vec2 v_UV;\n"
    "out vec4 o_Color;\n"
    "#ifdef BASE_MAP\n"
    "uniform sampler2D _BaseMap;\n"
    "#endif\n"
    "uniform float _Soft;\n"
    "#ifdef FOG\n"
    "in vec2 v_Fog;\n" FOG_FRAGMENT
    "#endif\n"
    "void main() {\n"
    "    vec4 c = v_Color;\n"
    "#ifdef BASE_MAP\n"
    "    c *= texture(_BaseMap, v_UV);\n"
    "#endif\n"
    "    if (_Soft > 0.5) {\n"
    "        float r = length(v_UV * 2.0 - 1.0);\n"
    "        c.a *= 1.0 - smoothstep(0.55, 1.0, r);\n"
    "    }\n"
    "#ifdef FOG\n"
    "    c.rgb = ApplyFog(c.rgb, v_Fog);\n"
    "#endif\n"
    "    o_Color = c;\n"
    "}\n";

// One triangle that covers the screen; no vertex buffer needed.
const char* kFullScreenVertex =
    "out vec2 v_UV;\n"
    "void main() {\n"
    "    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "    v_UV = p;\n"
    "    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

const char* kScreenHoleFragment =
    "in vec2 v_UV;\n"
    "out vec4 o_Color;\n"
    "uniform sampler2D u_Source;\n"
    "uniform vec2 u_ScreenSize;\n"
    "uniform vec4 _Center;\n"
    "uniform float _HoleRadius;\n"
    "void main() {\n"
    "    vec3 c = texture(u_Source, v_UV).rgb;\n"
    "    vec2 px = v_UV * u_ScreenSize;\n"
    "    vec2 cp = _Center.xy * u_ScreenSize;\n"
    // Radius 1 reaches the farthest corner, so the whole frame shows when fully open.
    "    float maxR = length(max(cp, u_ScreenSize - cp)) + 2.0;\n"
    "    float inside = clamp(_HoleRadius * maxR - length(px - cp) + 0.5, 0.0, 1.0);\n"
    "    o_Color = vec4(c * inside, 1.0);\n"
    "}\n";

const char* kOverlayVertex =
    "layout(location = 0) in vec2 a_Position;\n"
    "layout(location = 1) in vec2 a_UV;\n"
    "layout(location = 2) in vec4 a_Color;\n"
    "uniform vec2 u_ScreenSize;\n"
    "out vec2 v_UV;\n"
    "out vec4 v_Color;\n"
    "void main() {\n"
    "    v_UV = a_UV;\n"
    "    v_Color = a_Color;\n"
    "    gl_Position = vec4(a_Position.x / u_ScreenSize.x * 2.0 - 1.0, 1.0 - a_Position.y / u_ScreenSize.y * 2.0, 0.0, 1.0);\n"
    "}\n";

const char* kOverlayFragment =
    "in vec2 v_UV;\n"
    "in vec4 v_Color;\n"
    "out vec4 o_Color;\n"
    // Plain quads (panels, strips, fades) have no texture to look up.
    "#ifdef BASE_MAP\n"
    "uniform sampler2D u_Texture;\n"
    "uniform int u_AlphaOnly;\n"
    "#endif\n"
    "void main() {\n"
    "#ifdef BASE_MAP\n"
    "    vec4 t = texture(u_Texture, v_UV);\n"
    "    if (u_AlphaOnly == 1) t = vec4(1.0, 1.0, 1.0, t.r);\n"
    "    o_Color = t * v_Color;\n"
    "#else\n"
    "    o_Color = v_Color;\n"
    "#endif\n"
    "}\n";

const ShaderSource kSources[] = {
    {"Lit", kLitVertex, kLitFragment, kShaderPointLights | kShaderShadows | kShaderBaseMap},
    {"Unlit", kMeshVertex, kUnlitFragment, kShaderBaseMap | kShaderFog},
    {"Particles", kParticlesVertex, kParticlesFragment, kShaderBaseMap | kShaderFog},
    {"Hidden/Custom/ScreenHole", kFullScreenVertex, kScreenHoleFragment},
    {"Hidden/Internal/Shadow", kShadowVertex, kShadowFragment},
    {"Hidden/Internal/Overlay", kOverlayVertex, kOverlayFragment, kShaderBaseMap},
};

}  // namespace

const ShaderSource* FindShaderSource(std::string_view name) {
    for (const auto& s : kSources)
        if (name == s.name) return &s;
    return nullptr;
}

const ShaderSource* ShaderSources(size_t& count) {
    count = std::size(kSources);
    return kSources;
}

}  // namespace engine
