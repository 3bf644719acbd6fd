/*
 * Holds a material's values and render state, and keeps one process-wide table of shared
 * materials. The property setters of Material pass through Changed, which writes the sheet and the
 * two mirrored colours together. TryFind looks in the table, then in the search roots, where Load
 * applies a file's fields through those same setters; Find turns a miss into an exception.
 * MaterialPropertyBlock stores its values in the same form but has no mirrored colours.
 */
#include "engine/render/Material.hpp"

#include <filesystem>
#include <map>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/io/DataDocument.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/Texture.hpp"

namespace engine {
namespace {

struct Registry {
    // std::less<> lets TryFind search with a string_view without first building a std::string.
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    std::vector<std::string> roots;
};
Registry& registry() {
    // Built on the first call, so code running during static initialisation can already register
    // materials.
    static Registry r;
    return r;
}

ShaderValue VectorValue(const Vector4& v) { return {ShaderValue::Kind::Vector, v, nullptr}; }

}  // namespace

Material::Material(std::string shader, std::string name) : name_(std::move(name)), shader_(std::move(shader)) {}

void Material::SetShader(std::string shader) { shader_ = std::move(shader); }

void Material::SetTransparent(bool t) {
    // Must be worked out before transparent_ changes, since the default depends on the old flag.
    // An opaque material at 2000 moves to 3000, while one set to 2450 stays there. A queue set by
    // hand to the current default counts as the default and moves too.
    bool queueWasDefault = renderQueue_ == (transparent_ ? TransparentQueue : GeometryQueue);
    transparent_ = t;
    if (queueWasDefault) renderQueue_ = t ? TransparentQueue : GeometryQueue;
}

// Writing to properties_ by another route would leave baseColor_ and finalColor_ stale, and the
// renderer reads those two without a lookup.
void Material::Changed(int id, const ShaderValue& v) {
    properties_.Set(id, v);
    if (id == shaderid::BaseColor) baseColor_ = v.value;
    if (id == shaderid::FinalColor) finalColor_ = v.value;
}

void Material::SetColor(std::string_view p, const Color& c) { Changed(shaderid::Of(p), VectorValue(c.ToVector())); }
void Material::SetVector(std::string_view p, const Vector4& v) { Changed(shaderid::Of(p), VectorValue(v)); }
void Material::SetFloat(std::string_view p, float v) {
    // A float travels in x, which is where GetFloat reads it back; GetVector on a float of 0.5
    // gives (0.5, 0, 0, 0).
    Changed(shaderid::Of(p), {ShaderValue::Kind::Float, Vector4(v, 0, 0, 0), nullptr});
}
void Material::SetTexture(std::string_view p, std::shared_ptr<Texture> t) {
    Changed(shaderid::Of(p), {ShaderValue::Kind::Texture, Vector4(0.0f), std::move(t)});
}
Color Material::GetColor(std::string_view p) const {
    Vector4 v = GetVector(p);
    return {v.x, v.y, v.z, v.w};
}
Vector4 Material::GetVector(std::string_view p) const {
    int id = shaderid::Of(p);
    // The sheet wins. Without an entry there, the two colours still answer with their member
    // defaults, white and (1, 1, 1, 0), although HasProperty says false; other names give zero.
    if (const ShaderValue* v = properties_.Find(id)) return v->value;
    if (id == shaderid::BaseColor) return baseColor_;
    if (id == shaderid::FinalColor) return finalColor_;
    return Vector4(0.0f);
}
float Material::GetFloat(std::string_view p) const { return GetVector(p).x; }
std::shared_ptr<Texture> Material::GetTexture(std::string_view p) const {
    const ShaderValue* v = properties_.Find(shaderid::Of(p));
    // Null both for a name that was not set and for one holding a colour or number, as those are
    // stored with a null texture.
    return v ? v->texture : nullptr;
}
bool Material::HasProperty(std::string_view p) const { return properties_.Find(shaderid::Of(p)) != nullptr; }

std::shared_ptr<Material> Material::Instantiate() const {
    // The copy takes the render state along with the values and is not entered in the registry.
    // Instantiating an instance adds the suffix a second time.
    auto m = std::make_shared<Material>(*this);
    m->name_ = name_ + " (Instance)";
    return m;
}

void Material::Register(const std::string& name, std::shared_ptr<Material> material) {
    // Refusing null here lets TryFind use null purely for "not found". An existing name is
    // replaced, while holders of the old pointer keep the old material.
    if (!material) throw std::invalid_argument("Material::Register: null material for '" + name + "'");
    registry().materials[name] = std::move(material);
}

// Materials already in the table stay and are still found first; new roots matter to names not
// loaded yet.
void Material::SetSearchRoots(std::vector<std::string> roots) { registry().roots = std::move(roots); }

void Material::ClearRegistry() { registry().materials.clear(); }

size_t Material::SharedCount() { return registry().materials.size(); }

void Material::VisitShared(const std::function<void(const std::shared_ptr<Material>&)>& visit) {
    // Runs in name order. The callback must not call ClearRegistry, which would destroy the map
    // entries being walked.
    for (const auto& [name, m] : registry().materials) visit(m);
}

std::shared_ptr<Material> Material::TryFind(std::string_view name) {
    auto& r = registry();
    if (auto it = r.materials.find(name); it != r.materials.end()) return it->second;
    std::string key(name);
    for (const auto& root : r.roots) {
        std::filesystem::path p = std::filesystem::path(root) / "Materials" / (key + ".yaml");
        if (std::filesystem::exists(p)) {
            auto m = Load(p.string(), key);
            r.materials[key] = m;
            return m;
        }
    }
    return nullptr;
}

std::shared_ptr<Material> Material::Find(const std::string& name) {
    if (auto m = TryFind(name)) return m;
    throw std::runtime_error("Material '" + name + "' not found (looked in the Materials folder of every assets root)");
}

std::shared_ptr<Material> Material::Load(const std::string& path, const std::string& name) {
    // Begins as a complete Lit material, so an early return or a skipped field still leaves
    // something drawable.
    auto m = std::make_shared<Material>("Lit", name);
    DataDocument doc;
    try {
        doc = DataDocument::FromYamlFile(path, path);
    } catch (const DataError& e) {
        Log::Warning(std::string(e.what()) + "; using a plain white material");
        return m;
    }
    const DataNode& root = doc.root();
    if (!root.IsMap()) {
        Log::Warning(path + ": a material is a map of fields; using a plain white one");
        return m;
    }
    // Two steps up from the file: assets/Materials/Rock.yaml gives assets, the folder texture
    // paths are joined to.
    std::filesystem::path assetsRoot = std::filesystem::path(path).parent_path().parent_path();
    for (size_t k = 0; k < root.keys().size(); ++k) {
        const std::string& key = root.keys()[k];
        const DataNode& v = root.items()[k];
        // The try sits inside the loop so that one bad value costs one field and the rest are
        // still read.
        try {
            if (key == "shader") {
                std::string s = v.As<std::string>();
                if (!Shader::Exists(s))
                    v.Warn("unknown shader '" + s + "', keeping Lit");
                else
                    m->SetShader(s);
            } else if (key == "renderQueue") {
                m->SetRenderQueue(v.As<int>());
            } else if (key == "transparent") {
                m->SetTransparent(v.As<bool>());
            } else if (key == "zWrite") {
                m->SetZWrite(v.As<bool>());
            } else if (key == "blend") {
                std::string b = v.As<std::string>();
                if (b == "alpha") m->SetBlend(BlendMode::Alpha);
                else if (b == "additive")
                    m->SetBlend(BlendMode::Additive);
                else
                    v.Warn("expected alpha or additive, got '" + b + "'");
            } else if (key == "cull") {
                std::string c = v.As<std::string>();
                if (c == "back") m->SetCull(CullMode::Back);
                else if (c == "front")
                    m->SetCull(CullMode::Front);
                else if (c == "off")
                    m->SetCull(CullMode::Off);
                else
                    v.Warn("expected back, front or off, got '" + c + "'");
            } else if (!key.empty() && key[0] == '_') {
                if (v.IsList()) {
                    Vector4 vec(0.0f);
                    // Missing components stay 0 and extra ones are ignored: [1, 2] becomes (1, 2,
                    // 0, 0). Filling a local first means a bad element leaves the property unset,
                    // not half written.
                    for (size_t i = 0; i < v.size() && i < 4; ++i) vec[static_cast<int>(i)] = v[i].As<float>();
                    m->SetVector(key, vec);
                } else {
                    std::string text = v.As<std::string>();
                    Color c;
                    // The text decides the type: ".png" anywhere in it means a texture, a leading
                    // '#' that parses means a colour, and the rest must read as a number.
                    if (text.find(".png") != std::string::npos) {
                        // The outer handler takes just DataError; this one keeps other exceptions
                        // from texture loading from abandoning the whole material.
                        try {
                            m->SetTexture(key, Texture::LoadPng((assetsRoot / text).string()));
                        } catch (const std::exception& e) {
                            v.Warn(e.what());
                        }
                    } else if (!text.empty() && text[0] == '#' && Color::TryParseHex(text.c_str(), c)) {
                        m->SetColor(key, c);
                    } else {
                        m->SetFloat(key, v.As<float>());
                    }
                }
            } else {
                v.Warn("unknown field");
            }
        } catch (const DataError& e) {
            // Logged as it stands (it names file, line and key); the field keeps its default.
            Log::Warning(e.what());
        }
    }
    return m;
}

void MaterialPropertyBlock::SetColor(std::string_view p, const Color& c) {
    sheet_.Set(shaderid::Of(p), VectorValue(c.ToVector()));
}
void MaterialPropertyBlock::SetVector(std::string_view p, const Vector4& v) { sheet_.Set(shaderid::Of(p), VectorValue(v)); }
void MaterialPropertyBlock::SetFloat(std::string_view p, float v) {
    sheet_.Set(shaderid::Of(p), {ShaderValue::Kind::Float, Vector4(v, 0, 0, 0), nullptr});
}
void MaterialPropertyBlock::SetTexture(std::string_view p, std::shared_ptr<Texture> t) {
    sheet_.Set(shaderid::Of(p), {ShaderValue::Kind::Texture, Vector4(0.0f), std::move(t)});
}
Vector4 MaterialPropertyBlock::GetVector(std::string_view p) const {
    const ShaderValue* v = sheet_.Find(shaderid::Of(p));
    // Unlike Material::GetVector there are no colour defaults here: an override that was not set
    // reads as zero, so use HasProperty to tell it from a real zero.
    return v ? v->value : Vector4(0.0f);
}
Color MaterialPropertyBlock::GetColor(std::string_view p) const {
    Vector4 v = GetVector(p);
    return {v.x, v.y, v.z, v.w};
}
float MaterialPropertyBlock::GetFloat(std::string_view p) const { return GetVector(p).x; }
bool MaterialPropertyBlock::HasProperty(std::string_view p) const { return sheet_.Find(shaderid::Of(p)) != nullptr; }

}  // namespace engine
