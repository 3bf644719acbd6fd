/*
 * Keeps one program-wide sheet of shader values, addressed by name through interned ids. The
 * setters store a tagged value, the getters read it back as zero when unset, and
 * ShaderProgram::ApplyProperties turns to this sheet when neither the property block nor the
 * material has a value.
 */
#include "engine/render/Shader.hpp"

#include "ShaderSources.hpp"

namespace engine {
namespace {
// Built on first use, so a static initialiser elsewhere can set a global without depending on link
// order.
PropertySheet& Globals() {
    static PropertySheet g;
    return g;
}
}  // namespace

bool Shader::Exists(std::string_view name) { return FindShaderSource(name) != nullptr; }

void Shader::SetGlobalFloat(std::string_view name, float value) {
    Globals().Set(shaderid::Of(name), {ShaderValue::Kind::Float, Vector4(value, 0, 0, 0), nullptr});
}
void Shader::SetGlobalVector(std::string_view name, const Vector4& value) {
    Globals().Set(shaderid::Of(name), {ShaderValue::Kind::Vector, value, nullptr});
}
void Shader::SetGlobalColor(std::string_view name, const Color& value) { SetGlobalVector(name, value.ToVector()); }
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    Globals().Set(shaderid::Of(name), {ShaderValue::Kind::Texture, Vector4(0.0f), std::move(texture)});
}
float Shader::GetGlobalFloat(std::string_view name) {
    const ShaderValue* v = Globals().Find(shaderid::Of(name));
    // The kind is not checked: a global stored as a vector yields its x here, and one stored as a
    // texture yields 0.
    return v ? v->value.x : 0.0f;
}
Vector4 Shader::GetGlobalVector(std::string_view name) {
    const ShaderValue* v = Globals().Find(shaderid::Of(name));
    return v ? v->value : Vector4(0.0f);
}
Color Shader::GetGlobalColor(std::string_view name) {
    Vector4 v = GetGlobalVector(name);
    return {v.x, v.y, v.z, v.w};
}
const PropertySheet& Shader::globals() { return Globals(); }
void Shader::ClearGlobals() { Globals().Clear(); }

}  // namespace engine
