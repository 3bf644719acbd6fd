#include "game/entities/characters/RacerFigure.hpp"

#include <filesystem>
#include <map>
#include <memory>

#include "engine/anim/Animator.hpp"
#include "engine/anim/RigBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/io/Resources.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/TrailRenderer.hpp"

namespace vantor::application::entities {

namespace {

std::filesystem::path ResourcePath(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return engine::Resources::Path("", path);
    return engine::Resources::Path(std::string_view(path).substr(0, slash), std::string_view(path).substr(slash + 1));
}

// Rig files and controllers are read once and shared by every racer.
const engine::RigDescription& Rig(const std::string& path) {
    static std::map<std::string, engine::RigDescription> cache;
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(path, engine::RigDescription::Load(ResourcePath(path).string())).first;
    return it->second;
}

std::shared_ptr<const engine::AnimatorController> Controller(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const engine::AnimatorController>> cache;
    auto& c = cache[path];
    if (!c) c = engine::AnimatorController::Load(ResourcePath(path).string());
    return c;
}

std::shared_ptr<engine::Mesh> PartMesh(engine::GameObject& go, const engine::RigPart& part) {
    using engine::Primitives;
    switch (part.shape) {
        case engine::RigShape::Box: return Primitives::Box(part.size);
        case engine::RigShape::RoundedBox: return Primitives::RoundedBox(part.size, part.radius);
        case engine::RigShape::Sphere:
            go.transform().SetLocalScale(part.size);
            return Primitives::Sphere(0.5f, 14, 10);
        case engine::RigShape::Capsule: return Primitives::Capsule(part.size.x * 0.5f, part.size.y, 10);
        case engine::RigShape::Cylinder: return Primitives::Cylinder(part.size.x * 0.5f, part.size.y, 10);
    }
    return Primitives::Box(part.size);
}

}  // namespace

void RacerFigure::VisitFields(engine::FieldVisitor& v) {
    v.Field("rig", rig);
    v.Field("controller", controller);
    v.Field("material", material);
}

void RacerFigure::Awake() {
    const engine::RigDescription& desc = Rig(rig);
    auto mat = engine::Material::TryFind(material);
    // One shared mesh per part kind: the same shapes serve every racer.
    static std::map<std::string, std::shared_ptr<engine::Mesh>> meshes;
    engine::RigBuilder::Build(gameObject(), desc, [&](engine::GameObject& go, const engine::RigPart& part) {
        auto& m = meshes[desc.name + "/" + part.name];
        if (!m) m = PartMesh(go, part);
        else if (part.shape == engine::RigShape::Sphere) go.transform().SetLocalScale(part.size);
        engine::MeshRenderer& r = engine::AddMeshRenderer(go, m, mat);
        engine::MaterialPropertyBlock block;
        block.SetColor("_BaseColor", desc.RoleColor(part.colorRole));
        r.SetPropertyBlock(block);
        if (part.colorRole == "body") bodyRenderers_.push_back(&r);
    });
    gameObject().AddComponent<engine::Animator>(Controller(controller));

    // The body: contacts and trigger volumes only; the racer moves itself.
    auto& body = gameObject().AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& capsule = gameObject().AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.35f);
    capsule.SetHeight(desc.height);
    capsule.SetCenter({0.0f, desc.height * 0.5f, 0.0f});
    capsule.SetDirection(1);

    auto& trailGo = engine::GameObject::Create("Trail", &transform());
    trailGo.transform().SetLocalPosition({0.0f, 0.9f, -0.1f});
    auto& trail = trailGo.AddComponent<engine::TrailRenderer>();
    trail.time = 0.35f;
    trail.emitting = false;
    if (auto t = engine::Material::TryFind("Trail")) trail.SetSharedMaterial(t);
}

void RacerFigure::SetBodyColor(const engine::Color& c) {
    for (engine::Renderer* r : bodyRenderers_) {
        engine::MaterialPropertyBlock block;
        r->GetPropertyBlock(block);
        block.SetColor("_BaseColor", c);
        r->SetPropertyBlock(block);
    }
}

}  // namespace vantor::application::entities
