/*
 * Finds meshes by name and builds models from YAML part lists. TryFind asks the registry, then the
 * Models folder of each root, then the built-in shapes, and stores what it finds; Find throws on a
 * miss. LoadModel groups parts by material and feeds them to one MeshBuilder, reading fields
 * through PartReader. A part of shape "model" goes back through TryFind, so loads can nest, and
 * the registry's loading set stops cycles.
 */
#include "engine/render/MeshLibrary.hpp"

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/io/DataDocument.hpp"
#include "engine/render/Primitives.hpp"

namespace engine {
namespace {

struct Registry {
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    std::vector<std::string> roots;
    std::set<std::string> loading;  // guards against a model that includes itself
};
Registry& registry() {
    static Registry r;
    return r;
}

// Asked last by TryFind, so a registered mesh or a Models/Cube.yaml takes the place of the
// built-in Cube.
std::shared_ptr<Mesh> BuiltIn(std::string_view name) {
    if (name == "Cube") return Primitives::Box();
    if (name == "Sphere") return Primitives::Sphere(0.5f, 12, 8);
    if (name == "Cylinder") return Primitives::Cylinder(0.5f, 2.0f, 12);
    if (name == "Capsule") return Primitives::Capsule(0.5f, 2.0f, 12);
    if (name == "Plane") return Primitives::Plane({10, 10});
    if (name == "Quad") return Primitives::Quad();
    return nullptr;
}

// Reads one part's fields with fallbacks: an absent or null field quietly gives the default, a
// wrong one warns and gives it too. It keeps a reference to the node, so the document must outlive
// the reader.
class PartReader {
public:
    explicit PartReader(const DataNode& n) : n_(n) {}
    float F(const char* key, float def) {
        const DataNode* v = Value(key);
        if (!v) return def;
        try {
            return v->As<float>();
        } catch (const DataError&) {
            Warn(key, "expected a number");
            return def;
        }
    }
    // Goes through F and cuts the fraction off: 12.7 becomes 12.
    int I(const char* key, int def) { return static_cast<int>(F(key, static_cast<float>(def))); }
    Vector3 V3(const char* key, Vector3 def) {
        const DataNode* v = Value(key);
        if (!v) return def;
        try {
            // One number fills all three axes, so "size: 2" means (2, 2, 2).
            if (v->IsScalar()) return Vector3(v->As<float>());
            if (v->IsList() && v->size() == 3) return v->As<Vector3>();
        } catch (const DataError&) {
        }
        Warn(key, "expected [x, y, z]");
        return def;
    }
    std::string S(const char* key) {
        const DataNode* v = Value(key);
        if (!v) return {};
        if (v->IsScalar()) return v->text();
        Warn(key, "expected text");
        return {};
    }
    // Names the part's file, line and key path ("parts[3].size").
    void Warn(const char* key, const std::string& why) {
        // Prefers the field's own node for the position; a field that is absent is reported on the
        // part, with the key put in front.
        if (const DataNode* v = n_.IsMap() ? n_.Find(key) : nullptr)
            v->Warn(why);
        else
            n_.Warn(std::string(key) + ": " + why);
        ok = false;
    }
    const DataNode& node() const { return n_; }
    bool ok = true;

private:
    // Present and not null, in a part that is a map.
    const DataNode* Value(const char* key) const {
        const DataNode* v = n_.IsMap() ? n_.Find(key) : nullptr;
        return v && !v->IsNull() ? v : nullptr;
    }
    const DataNode& n_;
};

}  // namespace

void MeshLibrary::Register(const std::string& name, std::shared_ptr<Mesh> mesh) {
    // Null is refused because TryFind returns stored entries as they are, and null there means
    // "not found".
    if (!mesh) throw std::invalid_argument("MeshLibrary::Register: null mesh for '" + name + "'");
    registry().meshes[name] = std::move(mesh);
}

void MeshLibrary::SetSearchRoots(std::vector<std::string> roots) { registry().roots = std::move(roots); }
// The search roots stay, so models load afresh from disk at the next lookup; meshes added through
// Register have to be added again.
void MeshLibrary::ClearRegistry() { registry().meshes.clear(); }

std::shared_ptr<Mesh> MeshLibrary::TryFind(std::string_view name) {
    auto& r = registry();
    if (auto it = r.meshes.find(name); it != r.meshes.end()) return it->second;
    std::shared_ptr<Mesh> m;
    std::string key(name);
    for (const auto& root : r.roots) {
        std::filesystem::path p = std::filesystem::path(root) / "Models" / (key + ".yaml");
        if (std::filesystem::exists(p)) {
            // The first root holding the file wins. LoadModel returns an empty mesh when the file
            // cannot be read, not null, so a broken Models/Cube.yaml does not fall back to the
            // built-in Cube.
            m = LoadModel(p.string(), key);
            break;
        }
    }
    if (!m) m = BuiltIn(name);
    // Stored so that later lookups share one mesh. A miss is not stored and is searched for again.
    if (m) r.meshes[key] = m;
    return m;
}

std::shared_ptr<Mesh> MeshLibrary::Find(const std::string& name) {
    if (auto m = TryFind(name)) return m;
    throw std::runtime_error("Mesh '" + name + "' not found (not built in, not registered, no Models/" + name +
                             ".yaml in any assets root)");
}

std::vector<std::string> MeshLibrary::Names() {
    auto& r = registry();
    for (const auto& root : r.roots) {
        std::filesystem::path dir = std::filesystem::path(root) / "Models";
        // With the error code, a root without a Models folder yields an empty iteration instead of
        // an exception.
        std::error_code ec;
        // Looking each file up loads it, so the first call can be slow; the registry then supplies
        // the names in sorted order.
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.path().extension() == ".yaml") TryFind(e.path().stem().string());
    }
    std::vector<std::string> names;
    for (auto& [n, m] : r.meshes) names.push_back(n);
    return names;
}

std::shared_ptr<Mesh> MeshLibrary::LoadModel(const std::string& path, const std::string& name) {
    MeshBuilder b;
    DataDocument doc;
    try {
        doc = DataDocument::FromYamlFile(path, path);
    } catch (const DataError& e) {
        Log::Warning(std::string(e.what()) + "; the model is left empty");
        return b.Build(name);
    }
    const DataNode* parts = doc.root().IsMap() ? doc.root().Find("parts") : nullptr;
    if (!parts || !parts->IsList()) {
        Log::Warning(path + ": a model needs a 'parts' list");
        return b.Build(name);
    }
    auto& reg = registry();
    // Entered before any part is read. If A includes B and B includes A, the set holds both while
    // B loads, so B warns, skips A and finishes, and A then appends B.
    reg.loading.insert(name);
    // Group parts by material so each material is one sub-mesh.
    std::vector<std::string> order;
    std::map<std::string, std::vector<size_t>> byMaterial;
    for (size_t i = 0; i < parts->size(); ++i) {
        const DataNode& part = (*parts)[i];
        const DataNode* material = part.IsMap() ? part.Find("material") : nullptr;
        std::string mat = material && material->IsScalar() ? material->text() : "";
        if (!byMaterial.count(mat)) order.push_back(mat);
        byMaterial[mat].push_back(i);
    }
    // When no part names a material, no sub-mesh is opened and the mesh counts as one whole.
    bool named = order.size() > 1 || (order.size() == 1 && !order[0].empty());
    for (const std::string& mat : order) {
        if (named) b.BeginSubMesh(mat);
        for (size_t i : byMaterial[mat]) {
            PartReader p((*parts)[i]);
            std::string shape = p.S("shape");
            // Built as translate * rotate * scale, so a point is scaled first, then rotated, then
            // moved.
            Matrix4 m = glm::translate(Matrix4(1.0f), p.V3("position", Vector3(0.0f)));
            m = m * glm::mat4_cast(math::Euler(p.V3("rotation", Vector3(0.0f))));
            m = glm::scale(m, p.V3("scale", Vector3(1.0f)));
            Color c = Color::White();
            std::string ct = p.S("color");
            // An empty text, from a missing or unusable field, skips parsing and leaves the part
            // white.
            if (!ct.empty() && !Color::TryParseHex(ct.c_str(), c)) p.Warn("color", "expected \"#RRGGBB\"");
            b.SetTransform(m);
            b.SetColor(c);
            // Each shape has its own defaults, which can differ from the built-in meshes: a
            // cylinder part without a height is 1 tall, the built-in Cylinder 2.
            if (shape == "box") {
                Primitives::AddBox(b, p.V3("size", Vector3(1.0f)));
            } else if (shape == "roundedBox") {
                Primitives::AddRoundedBox(b, p.V3("size", Vector3(1.0f)), p.F("radius", 0.1f), p.I("segments", 2));
            } else if (shape == "cylinder") {
                Primitives::AddCylinder(b, p.F("radius", 0.5f), p.F("height", 1.0f), p.I("segments", 12));
            } else if (shape == "cone") {
                Primitives::AddCone(b, p.F("radius", 0.5f), p.F("height", 1.0f), p.I("segments", 12));
            } else if (shape == "sphere") {
                Primitives::AddSphere(b, p.F("radius", 0.5f), p.I("segments", 12), p.I("rings", 8));
            } else if (shape == "capsule") {
                Primitives::AddCapsule(b, p.F("radius", 0.5f), p.F("height", 2.0f), p.I("segments", 10));
            } else if (shape == "torus") {
                Primitives::AddTorus(b, p.F("radius", 1.0f), p.F("tube", 0.25f), p.I("segments", 16), p.I("sides", 8));
            } else if (shape == "ramp") {
                Primitives::AddRamp(b, p.V3("size", Vector3(1.0f)));
            } else if (shape == "saw") {
                Primitives::AddToothedDisc(b, p.F("radius", 1.0f), p.F("thickness", 0.1f), p.I("teeth", 12),
                                           p.F("toothDepth", 0.2f));
            } else if (shape == "extrude") {
                std::vector<Vector2> outline;
                const DataNode* o = p.node().IsMap() ? p.node().Find("outline") : nullptr;
                try {
                    if (o && o->IsList())
                        for (const DataNode& pt : o->items()) outline.push_back({pt[size_t{0}].As<float>(), pt[1].As<float>()});
                } catch (const DataError&) {
                    // One unreadable point drops the whole outline, so the size check below
                    // reports it and no partial shape is built.
                    outline.clear();
                }
                if (outline.size() < 3)
                    p.Warn("outline", "expected at least three [x, y] points");
                else
                    Primitives::AddExtrusion(b, outline, p.F("depth", 0.2f));
            } else if (shape == "model") {
                std::string inner = p.S("name");
                // Must come before TryFind: a model still loading is not in the registry yet, so
                // looking it up would load it again without end.
                if (reg.loading.count(inner)) {
                    p.Warn("name", "model '" + inner + "' includes itself");
                } else if (auto sub = TryFind(inner)) {
                    // Append takes the placement and tint as arguments because it sets its own
                    // transform. The included model's colours are multiplied by this part's
                    // colour, and its faces take this part's material.
                    b.Append(*sub, m, c);
                } else {
                    p.Warn("name", "no model '" + inner + "'");
                }
            } else {
                // A part without a shape ends here too, with an empty name in the warning; the
                // other parts are still built.
                p.Warn("shape", "unknown shape '" + shape + "'");
            }
        }
    }
    // Taken out once the parts are done, so other models may include this one; TryFind stores the
    // result after the return.
    reg.loading.erase(name);
    return b.Build(name);
}

}  // namespace engine
