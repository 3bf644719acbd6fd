/*
 * Builds a racer's visible figure from a rig description and repaints it as its body colour and
 * skin change. Awake has the rig builder create bones and parts, remembers each part's renderer
 * and role, then adds the animator and, if asked, the physics body and trail. SetBodyColor and
 * ApplySkin store their choice and send remembered parts through Paint, which works out colour and
 * material afresh. Before Awake there are no parts to paint and no bones to hang skin parts on.
 * Rigs, controllers and meshes sit in static caches shared between figures.
 */
#include "game/entities/characters/RacerFigure.hpp"

#include <array>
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
#include "engine/core/Log.hpp"
#include "game/entities/characters/CharacterSkin.hpp"

namespace vantor::application::entities {

namespace {

// Splits at the last slash into folder and file: "Rigs/racer.yaml" becomes "Rigs" and
// "racer.yaml". A path without a slash gets an empty folder.
std::filesystem::path ResourcePath(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return engine::Resources::Path("", path);
    return engine::Resources::Path(std::string_view(path).substr(0, slash), std::string_view(path).substr(slash + 1));
}

// Rig files and controllers are read once and shared by every racer.
const engine::RigDescription& Rig(const std::string& path) {
    // Entries are not erased and a std::map does not move its elements, so the returned reference
    // stays valid as more rigs load. The figure's rig_ pointer relies on this.
    static std::map<std::string, engine::RigDescription> cache;
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(path, engine::RigDescription::Load(ResourcePath(path).string())).first;
    return it->second;
}

std::shared_ptr<const engine::AnimatorController> Controller(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const engine::AnimatorController>> cache;
    // The lookup inserts a null entry for a new path, and null means not loaded yet, so a load
    // that gave nothing is tried again on the next call.
    auto& c = cache[path];
    if (!c) c = engine::AnimatorController::Load(ResourcePath(path).string());
    return c;
}

std::shared_ptr<engine::Mesh> PartMesh(const engine::RigPart& part) {
    using engine::Primitives;
    switch (part.shape) {
        case engine::RigShape::Box: return Primitives::Box(part.size);
        case engine::RigShape::RoundedBox: return Primitives::RoundedBox(part.size, part.radius);
        case engine::RigShape::Sphere: return Primitives::Sphere(0.5f, 14, 10);  // sized by the part's scale
        // size.x is the full width, so it is halved: 0.3 gives a radius of 0.15. size.z plays no
        // part, and PartMeshKey leaves it out for the same reason.
        case engine::RigShape::Capsule: return Primitives::Capsule(part.size.x * 0.5f, part.size.y, 10);
        case engine::RigShape::Cylinder: return Primitives::Cylinder(part.size.x * 0.5f, part.size.y, 10);
    }
    // Reached only by a shape value outside the cases above, which is then drawn as a plain box.
    return Primitives::Box(part.size);
}

// What a part's mesh is made from: parts that agree share one mesh.
std::array<float, 5> PartMeshKey(const engine::RigPart& part) {
    // The shape leads the key, so a box and a rounded box of equal size stay apart. The key must
    // hold whatever PartMesh reads for a shape; a value missing here would give two different
    // parts the same mesh.
    const float shape = static_cast<float>(part.shape);
    switch (part.shape) {
        case engine::RigShape::Sphere: return {shape, 0, 0, 0, 0};
        case engine::RigShape::Capsule:
        case engine::RigShape::Cylinder: return {shape, part.size.x, part.size.y, 0, 0};
        case engine::RigShape::RoundedBox: return {shape, part.size.x, part.size.y, part.size.z, part.radius};
        case engine::RigShape::Box: break;
    }
    return {shape, part.size.x, part.size.y, part.size.z, 0};
}

// One shared mesh per shape and size: the same meshes serve every racer, skin and part
// alike (both arms, both feet, every sphere), so the renderer draws each as one
// instanced call. A sphere takes its size from the part's scale, set on `go` here.
const std::shared_ptr<engine::Mesh>& SharedPartMesh(engine::GameObject& go, const engine::RigPart& part) {
    static std::map<std::array<float, 5>, std::shared_ptr<engine::Mesh>> meshes;
    auto& m = meshes[PartMeshKey(part)];
    if (!m) m = PartMesh(part);
    // Done on each call, not just when the mesh is made: a second sphere finds the mesh in the
    // cache but still needs its own scale.
    if (part.shape == engine::RigShape::Sphere) go.transform().SetLocalScale(part.size);
    return m;
}

}  // namespace

void RacerFigure::VisitFields(engine::FieldVisitor& v) {
    v.Field("rig", rig);
    v.Field("controller", controller);
    v.Field("material", material);
    v.Field("withBody", withBody);
}

void RacerFigure::Awake() {
    const engine::RigDescription& desc = Rig(rig);
    rig_ = &desc;
    auto mat = engine::Material::TryFind(material);
    auto built = engine::RigBuilder::Build(gameObject(), desc, [&](engine::GameObject& go, const engine::RigPart& part) {
        const auto& m = SharedPartMesh(go, part);
        // Parts draw on the figure's layer, so a camera that shows the figure shows all of it.
        go.SetLayer(gameObject().layer());
        engine::MeshRenderer& r = engine::AddMeshRenderer(go, m, mat);
        // The tint goes in a per-renderer property block, so figures can share one material and
        // still differ in colour.
        engine::MaterialPropertyBlock block;
        block.SetColor("_BaseColor", desc.RoleColor(part.colorRole));
        r.SetPropertyBlock(block);
        if (part.colorRole == "body") bodyRenderers_.push_back(&r);
        // No fixed colour for the rig's own parts: Paint looks theirs up by role each time.
        parts_.push_back({&r, part.colorRole, std::nullopt});
    });
    for (engine::GameObject* b : built.bones) bones_.push_back(&b->transform());
    gameObject().AddComponent<engine::Animator>(Controller(controller));
    // A figure that only poses stops here, so it gets no trail either.
    if (!withBody) return;

    // The body: contacts and trigger volumes only; the racer moves itself.
    auto& body = gameObject().AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& capsule = gameObject().AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.35f);
    capsule.SetHeight(desc.height);
    // Raised by half its height so the capsule stands on the figure's origin: a height of 1.8 puts
    // the centre at 0.9 and the capsule from 0 to 1.8.
    capsule.SetCenter({0.0f, desc.height * 0.5f, 0.0f});
    capsule.SetDirection(1);

    auto& trailGo = engine::GameObject::Create("Trail", &transform());
    trailGo.transform().SetLocalPosition({0.0f, 0.9f, -0.1f});
    auto& trail = trailGo.AddComponent<engine::TrailRenderer>();
    trail.time = 0.35f;
    // Starts switched off, and nothing in this class switches it on.
    trail.emitting = false;
    if (auto t = engine::Material::TryFind("Trail")) trail.SetSharedMaterial(t);
}

void RacerFigure::SetBodyColor(const engine::Color& c) {
    // Kept as well as painted, so a later ApplySkin can bring the colour back when the new skin
    // has none for the body role.
    bodyColor_ = c;
    for (const Painted& p : parts_)
        if (p.role == "body") Paint(p);
}

// Picks the colour in a fixed order: the part's own, then the skin's for the role, then the
// racer's body colour for the "body" role, then the rig's. With a blue body colour and a skin that
// makes "body" red the part is red; take the skin off and it turns blue.
void RacerFigure::Paint(const Painted& p) {
    engine::Color c = p.fixed ? *p.fixed : engine::Color::White();
    std::optional<engine::Color> worn = skin_ ? skin_->RoleColor(p.role) : std::nullopt;
    if (!p.fixed) {
        if (worn) c = *worn;
        else if (p.role == "body" && bodyColor_)
            c = *bodyColor_;
        else if (rig_)
            c = rig_->RoleColor(p.role);
    }
    std::shared_ptr<engine::Material> mat;
    // The skin's material for the role comes first. If the skin names none, or the name is not
    // found, the figure's own material is used; if that is not found either, the renderer keeps
    // what it has.
    if (const std::string* name = skin_ ? skin_->RoleMaterial(p.role) : nullptr) mat = engine::Material::TryFind(*name);
    if (!mat) mat = engine::Material::TryFind(material);
    if (mat && (p.renderer->sharedMaterials().empty() || p.renderer->sharedMaterials().front() != mat))
        p.renderer->SetSharedMaterial(mat);
    // Read back before the change, so that only the base colour is replaced and other values in
    // the renderer's block carry over.
    p.renderer->GetPropertyBlock(paintBlock_);
    paintBlock_.SetColor("_BaseColor", c);
    p.renderer->SetPropertyBlock(paintBlock_);
}

// Keeps the pointer, and reads the old skin's name at the next change, so a skin must outlive its
// wearing. Applying the same skin again skips the hiding step and just repaints.
void RacerFigure::ApplySkin(const CharacterSkin* skin) {
    if (skin_ && skin_ != skin)
        for (Painted& p : skinParts_[skin_->name]) p.renderer->gameObject().SetActive(false);
    skin_ = skin;
    if (skin_) {
        // The list is keyed by skin name and filled only when the entry is new. A skin with no
        // extra parts keeps an empty list and is not gone through again.
        auto [it, made] = skinParts_.try_emplace(skin_->name);
        if (made) {
            for (const CharacterSkin::Part& part : skin_->parts) {
                engine::Transform* bone = nullptr;
                for (engine::Transform* b : bones_)
                    if (b->gameObject().name() == part.rig.bone) bone = b;
                if (!bone) {
                    engine::Log::Warning("Racer skin '" + skin_->name + "': part '" + part.rig.name + "' names bone '" +
                                         part.rig.bone + "', which the figure does not have");
                    // Only this part is dropped. As the list is filled once, the warning is not
                    // repeated when the figure puts the skin on again.
                    continue;
                }
                auto& go = engine::GameObject::Create(part.rig.name, bone);
                go.SetLayer(gameObject().layer());
                go.transform().SetLocalPosition(part.rig.offset);
                go.transform().SetLocalEulerAngles(part.rig.rotation);
                engine::MeshRenderer& r = engine::AddMeshRenderer(go, SharedPartMesh(go, part.rig), engine::Material::TryFind(material));
                it->second.push_back({&r, part.rig.colorRole, part.color});
            }
        }
        for (Painted& p : it->second) {
            p.renderer->gameObject().SetActive(true);
            Paint(p);
        }
    }
    // Also runs for a null skin, which is how the rig's parts get their own look back.
    for (const Painted& p : parts_) Paint(p);
}

}  // namespace vantor::application::entities
