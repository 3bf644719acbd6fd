// Node operations that act on the object's engine components: rigid body, renderers,
// mesh, trail, size.
#include <cctype>
#include <filesystem>

#include "engine/io/Resources.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/entities/Node.hpp"
#include "framework/managers/Registries.hpp"

namespace vantor::framework {

// Looked up on each call and null when the object has no body, so every user below tests it first.
engine::Rigidbody* Node::body() const { return GetComponent<engine::Rigidbody>(); }

// The per-axis setters in Node read this, change one component and write all three back. Without a
// body they start from zero and the write does nothing.
Vector3 Node::GetVelocity() const {
    auto* b = body();
    return b ? b->velocity() : Vector3(0.0f);
}
void Node::SetVelocity(const Vector3& v) {
    if (auto* b = body()) b->SetVelocity(v);
}
Vector3 Node::GetAngularVelocity() const {
    auto* b = body();
    return b ? b->angularVelocity() : Vector3(0.0f);
}
void Node::SetAngularVelocity(const Vector3& v) {
    if (auto* b = body()) b->SetAngularVelocity(v);
}
// Despite the name this adds a force, so two calls do not replace one another.
void Node::SetForce(float x, float y, float z) {
    if (auto* b = body()) b->AddForce(Vector3(x, y, z));
}
// The order changes on the way: the engine call takes power first and radius last. Both are
// floats, so a swap would still compile.
void Node::SetExplosionForce(const Vector3& position, float radius, float power) {
    if (auto* b = body()) b->AddExplosionForce(power, position, radius);
}
void Node::SetTorque(float x, float y, float z) {
    if (auto* b = body()) b->AddTorque(Vector3(x, y, z));
}
// False can mean that gravity is off or that there is no body.
bool Node::GetGravity() const {
    auto* b = body();
    return b && b->useGravity();
}
void Node::SetGravity(bool on) {
    if (auto* b = body()) b->SetUseGravity(on);
}
bool Node::GetKinematic() const {
    auto* b = body();
    return b && b->isKinematic();
}
void Node::SetKinematic(bool on) {
    if (auto* b = body()) b->SetKinematic(on);
}
// A body that does not simulate is a kinematic one: it stays where code puts it.
bool Node::GetSimulate() const {
    // Not an exact opposite of GetKinematic: with no body both return false.
    auto* b = body();
    return b && !b->isKinematic();
}
void Node::SetSimulate(bool on) {
    if (auto* b = body()) b->SetKinematic(!on);
}
// A node without a body also reports Dynamic, so that answer does not prove there is one.
// isStatic_ counts only while the body is kinematic, and SetKinematic and SetSimulate leave it
// alone: a Static body switched to simulating reads Dynamic, and reads Static again once switched
// back.
Node::BodyType Node::GetBodyType() const {
    auto* b = body();
    if (!b || !b->isKinematic()) return BodyType::Dynamic;
    return isStatic_ ? BodyType::Static : BodyType::Kinematic;
}
// The body itself stores only a kinematic flag, so Static is told from Kinematic by isStatic_.
// Static gives isStatic_ true and kinematic true, Kinematic gives false and true, Dynamic gives
// false and false. With no body nothing is recorded.
void Node::SetBodyType(BodyType type) {
    auto* b = body();
    if (!b) return;
    isStatic_ = type == BodyType::Static;
    b->SetKinematic(type != BodyType::Dynamic);
    // A static body must be held still, so speed left from its earlier type is dropped.
    if (isStatic_) b->ResetVelocity();
}
float Node::GetGravityScale() const {
    auto* b = body();
    return b ? b->gravityScale() : 0.0f;
}
void Node::SetGravityScale(float scale) {
    if (auto* b = body()) b->SetGravityScale(scale);
}
void Node::ResetVelocity() {
    if (auto* b = body()) b->ResetVelocity();
}

// The filter shares the registry's mesh, while the collider is given its own list of positions,
// because mesh vertices carry more than a position.
void Node::SetMesh(std::string_view name) {
    auto mesh = MeshesManager::GetMeshesByName(name);
    if (auto* f = GetComponent<engine::MeshFilter>()) f->SetSharedMesh(mesh);
    if (auto* c = GetComponent<engine::MeshCollider>()) {
        std::vector<Vector3> points;
        points.reserve(mesh->vertices().size());
        for (auto& v : mesh->vertices()) points.push_back(v.position);
        c->SetMesh(std::move(points), mesh->indices());
        // This switches the collider on even if it was off before, so a caller who wants it off
        // must disable it again after changing the mesh.
        c->SetEnabled(true);
    }
}

void Node::SetTexture(std::shared_ptr<engine::Texture> texture) {
    auto* r = GetComponent<engine::Renderer>();
    if (!r || !r->sharedMaterial()) return;
    r->material().SetTexture("_BaseMap", std::move(texture));
}
void Node::SetTexture(std::string_view path) {
    auto* r = GetComponent<engine::Renderer>();
    // The same test as in the overload below the call, made early so that no PNG is loaded for a
    // node that cannot show it.
    if (!r || !r->sharedMaterial()) return;
    std::string file(path);
    // "ui/panel.png" is looked up as folder "ui", name "panel" and extension ".png". If nothing is
    // found, the path is loaded just as it was passed in.
    if (auto entry = engine::Resources::Find(std::filesystem::path(file).parent_path().string(),
                                             std::filesystem::path(file).stem().string(), ".png"))
        file = entry->path.string();
    SetTexture(engine::Texture::LoadPng(file));
}

void Node::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (auto* img = GetComponent<engine::Image>()) img->overrideSprite = std::move(sprite);
}
void Node::SetSprite(std::string_view path) {
    // Sprite names hold dots ("icon.sound.on"): only an image file's extension goes.
    std::filesystem::path file = std::filesystem::path(std::string(path)).filename();
    std::string extension = file.extension().string();
    // Only this copy is lowered, so the sprite name keeps its case. The cast matters because
    // tolower is undefined for negative char values.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "icons/Play.PNG" has the extension ".png" and becomes "Play"; "icon.sound.on" has ".on",
    // which is not an image type, so the whole name is kept.
    bool image = extension == ".png" || extension == ".svg" || extension == ".jpg" || extension == ".jpeg";
    SetSprite(SpritesManager::GetSpritesByName(image ? file.stem().string() : file.string()));
}

void Node::EnableShadow() {
    if (auto* r = GetComponent<engine::Renderer>()) r->shadowCastingMode = engine::ShadowCastingMode::On;
}
void Node::DisableShadow() {
    if (auto* r = GetComponent<engine::Renderer>()) r->shadowCastingMode = engine::ShadowCastingMode::Off;
}
void Node::SetVisible(bool visible) {
    if (auto* r = GetComponent<engine::Renderer>()) r->SetEnabled(visible);
}

// Measured from the renderer's bounds, whereas GetWidth and GetHeight read the UI rectangle, so a
// node with only one of the two gets zero from the other.
Vector3 Node::GetSize() const {
    auto* r = GetComponent<engine::Renderer>();
    return r ? r->bounds().size() : Vector3(0.0f);
}
float Node::GetWidth() const {
    auto* rt = rect();
    return rt ? rt->size().x : 0.0f;
}
float Node::GetHeight() const {
    auto* rt = rect();
    return rt ? rt->size().y : 0.0f;
}
void Node::SetSize(float w, float h) {
    if (auto* rt = rect()) rt->SetSizeDelta(Vector2(w, h));
}
void Node::SetWidth(float w) {
    // Axis 0 is the width and axis 1, used in SetHeight, the height.
    if (auto* rt = rect()) rt->SetSizeWithCurrentAnchors(0, w);
}
void Node::SetHeight(float h) {
    if (auto* rt = rect()) rt->SetSizeWithCurrentAnchors(1, h);
}

void Node::EnableTrail(bool clear) {
    auto* t = GetComponent<engine::TrailRenderer>();
    if (!t) return;
    // Old points go before emitting starts, so the new trail is not joined to where the last one
    // ended.
    if (clear) t->Clear();
    t->emitting = true;
    t->SetEnabled(true);
}
// Only stops new points: the renderer stays enabled and the existing trail is not cleared here.
void Node::DisableTrail() {
    if (auto* t = GetComponent<engine::TrailRenderer>()) t->emitting = false;
}
void Node::ClearTrail() {
    if (auto* t = GetComponent<engine::TrailRenderer>()) t->Clear();
}

}  // namespace vantor::framework
