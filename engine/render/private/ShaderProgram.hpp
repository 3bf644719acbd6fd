#pragma once
// Private to engine/render: a linked GL program for a built-in shader, with its
// uniforms sorted into the renderer's own ("u_" names) and named properties that
// come from property blocks, materials or the global table, in that order.
#ifndef LEAPLINE_ENGINE_RENDER_PRIVATE
#error "engine/render/private/ is for engine/render only: include its public headers instead"
#endif
#include <string>
#include <string_view>
#include <vector>

#include "Gl.hpp"
#include "engine/render/ShaderProperties.hpp"

namespace engine {

class ShaderProgram {
public:
    // The program for that shader under the current context, compiled on first use;
    // null without GL. Throws std::runtime_error naming the shader when it does not
    // compile or link.
    // `features` (ShaderFeature bits) picks a variant; bits the shader does not know
    // are ignored.
    static ShaderProgram* Get(std::string_view name, unsigned features = 0);

    struct Property {
        int location = -1;
        int id = -1;
        GLenum type = 0;
        int unit = -1;  // texture unit for samplers
        Vector4 fallback{0.0f};
    };

    GLuint program() const { return program_.id; }
    const std::string& name() const { return name_; }
    const std::vector<Property>& properties() const { return properties_; }
    // Location of a renderer uniform ("u_ViewProj"), -1 when the shader has none.
    GLint Uniform(const char* name) const;
    int textureUnits() const { return textureUnits_; }

    void Use() const;
    // Fills every property uniform: block, then material, then globals, then the
    // built-in default. White stands in for unset textures.
    void ApplyProperties(const PropertySheet* block, const PropertySheet* material) const;

private:
    std::string name_;
    gl::Name program_;
    std::vector<Property> properties_;
    std::vector<std::pair<std::string, GLint>> builtins_;
    int textureUnits_ = 0;
};

}  // namespace engine
