/*
 * Builds GL programs from the named shader sources, one per shader and feature set, and feeds them
 * their uniforms. Get compiles and links a variant on first request, then caches it until the GL
 * generation changes. While building, it sorts the active uniforms by name: those starting with
 * "u_" are looked up through Uniform, and the rest become properties that ApplyProperties fills
 * from the sheets. Use has to make the program current before ApplyProperties runs, because the
 * glUniform calls write to the current program.
 */
#include "ShaderProgram.hpp"

#include <array>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/Shader.hpp"
#include "ShaderSources.hpp"
#include "engine/render/Texture.hpp"

namespace engine {
namespace {

// Bit k of the feature mask switches on names[k], so the array order must match the feature flags.
// Mask 5 (binary 0101) gives the POINT_LIGHTS and BASE_MAP defines. All 16 strings are built once
// and stay in static storage, so the returned pointer remains valid.
const char* Defines(unsigned features) {
    static const char* const names[] = {"POINT_LIGHTS", "SHADOWS", "BASE_MAP", "FOG"};
    static_assert(std::size(names) == kShaderFeatureCount, "a define for each feature");
    static const auto lines = [] {
        std::array<std::string, 1u << kShaderFeatureCount> l;
        for (unsigned f = 0; f < l.size(); ++f)
            for (unsigned k = 0; k < kShaderFeatureCount; ++k)
                if (f & (1u << k)) l[f] += std::string("#define ") + names[k] + " 1\n";
        return l;
    }();
    return lines[features].c_str();
}

// Joins prelude, defines and body in that order, so the #ifdef blocks in the body see the defines.
// The caller owns the returned shader; on failure it is deleted before the throw, which carries
// the first 2047 characters of the log.
GLuint Compile(GLenum type, const char* body, const std::string& shaderName, unsigned features) {
    const char* parts[3] = {gl::ShaderPrelude(), Defines(features), body};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error("shader '" + shaderName + "' (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log);
    }
    return s;
}

// Values a property takes when nothing sets it.
bool DefaultValue(const std::string& name, Vector4& out) {
    // The alpha of 0 in "_FinalColor" means no tint, and "_HoleRadius" 1 leaves the screen fully
    // open. A name missing from this table leaves the caller's value untouched.
    static const std::map<std::string, Vector4> defaults = {
        {"_BaseColor", {1, 1, 1, 1}},
        {"_FinalColor", {1, 1, 1, 0}},
        {"_Fog", {1, 0, 0, 0}},
        {"_Soft", {1, 0, 0, 0}},
        {"_HoleRadius", {1, 0, 0, 0}},
        {"_Center", {0.5f, 0.5f, 0, 0}},
    };
    auto it = defaults.find(name);
    if (it == defaults.end()) return false;
    out = it->second;
    return true;
}

struct Cache {
    uint32_t generation = ~0u;
    // One table a variant, so a look-up by name never builds a string.
    std::map<std::string, std::unique_ptr<ShaderProgram>, std::less<>> programs[1u << kShaderFeatureCount];
};
Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

// Returns null without GL, and throws when the name is unknown or the shader fails to compile or
// link. The cache owns the result, so callers must not delete it or keep it across a change of GL
// generation. Building a variant also leaves it as the current program, whereas a cache hit does
// not touch GL state.
ShaderProgram* ShaderProgram::Get(std::string_view name, unsigned features) {
    if (!gl::Available()) return nullptr;
    auto& c = cache();
    if (c.generation != gl::Generation()) {
        // The context that owned the old programs is gone; their names died with it.
        for (auto& table : c.programs) {
            for (auto& [n, p] : table) p->program_.id = 0;
            table.clear();
        }
        c.generation = gl::Generation();
    }
    const ShaderSource* src = FindShaderSource(name);
    if (!src) throw std::runtime_error("unknown shader '" + std::string(name) + "'");
    // Drops features the shader has no code for, so equal variants share one program: "Unlit"
    // asked for shadows and fog ends up in the fog-only slot.
    features &= src->features;
    auto& table = c.programs[features];
    auto it = table.find(name);
    if (it != table.end()) return it->second.get();

    auto p = std::make_unique<ShaderProgram>();
    p->name_ = src->name;
    GLuint vs = Compile(GL_VERTEX_SHADER, src->vertex, p->name_, features);
    GLuint fs = 0;
    // The vertex shader is a bare GL name with no owner, so it has to be deleted by hand if the
    // fragment shader throws.
    try {
        fs = Compile(GL_FRAGMENT_SHADER, src->fragment, p->name_, features);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // GL only marks attached shaders for deletion here; they go away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(prog, sizeof log, nullptr, log);
        glDeleteProgram(prog);
        throw std::runtime_error("shader '" + p->name_ + "' does not link: " + log);
    }
    p->program_ = {prog, gl::Generation()};

    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i below writes to the current program, so this one must be bound before the
    // samplers get their units.
    glUseProgram(prog);
    for (GLint i = 0; i < count; ++i) {
        char buf[128];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof buf, &len, &size, &type, buf);
        std::string uname(buf, static_cast<size_t>(len));
        // GL reports an array as "u_PointPos[0]"; cutting at the bracket lets callers ask for
        // "u_PointPos".
        if (auto b = uname.find('['); b != std::string::npos) uname.resize(b);
        GLint loc = glGetUniformLocation(prog, uname.c_str());
        bool sampler = type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW;
        if (uname.rfind("u_", 0) == 0) {
            p->builtins_.emplace_back(uname, loc);
            // Built-in and property samplers draw from the same counter, so no two samplers in a
            // program share a texture unit.
            if (sampler) glUniform1i(loc, p->textureUnits_++);
        } else {
            Property prop;
            prop.location = loc;
            prop.id = shaderid::Of(uname);
            prop.type = type;
            DefaultValue(uname, prop.fallback);
            if (sampler) {
                prop.unit = p->textureUnits_++;
                glUniform1i(loc, prop.unit);
            }
            p->properties_.push_back(prop);
        }
    }
    ShaderProgram* raw = p.get();
    // Stored only once everything has succeeded, so a failed build leaves no entry and the next
    // Get tries again.
    table.emplace(std::string(name), std::move(p));
    return raw;
}

// Gives -1 for a name that is not active in this variant; glUniform calls silently ignore that
// location.
GLint ShaderProgram::Uniform(const char* name) const {
    for (auto& [n, loc] : builtins_)
        if (n == name) return loc;
    return -1;
}

void ShaderProgram::Use() const { glUseProgram(program_.id); }

void ShaderProgram::ApplyProperties(const PropertySheet* block, const PropertySheet* material) const {
    const PropertySheet& globals = Shader::globals();
    for (const Property& p : properties_) {
        // The first sheet that has the id wins: block, then material, then globals. A block entry
        // with a null texture therefore still hides the material's texture and ends in the white
        // fallback.
        const ShaderValue* v = block ? block->Find(p.id) : nullptr;
        if (!v && material) v = material->Find(p.id);
        if (!v) v = globals.Find(p.id);
        if (p.unit >= 0) {
            const Texture* t = v && v->texture ? v->texture.get() : Texture::White().get();
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(p.unit));
            glBindTexture(GL_TEXTURE_2D, t->handle());
            continue;
        }
        const Vector4& value = v ? v->value : p.fallback;
        switch (p.type) {
            case GL_FLOAT: glUniform1f(p.location, value.x); break;
            case GL_FLOAT_VEC2: glUniform2f(p.location, value.x, value.y); break;
            case GL_FLOAT_VEC3: glUniform3f(p.location, value.x, value.y, value.z); break;
            case GL_FLOAT_VEC4: glUniform4f(p.location, value.x, value.y, value.z, value.w); break;
            // Sheets hold floats only, so integer uniforms take x truncated toward zero: 2.9
            // becomes 2.
            case GL_INT: glUniform1i(p.location, static_cast<int>(value.x)); break;
            default: break;
        }
    }
}

}  // namespace engine
