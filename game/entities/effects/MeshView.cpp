/*
 * Turns authored fields into a mesh renderer on the same object. VisitFields serves every kind of
 * visitor, but only a FieldReader, which fills the fields in, goes on to Build.
 */
#include "game/entities/effects/MeshView.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace vantor::application::entities {

void MeshView::VisitFields(engine::FieldVisitor& v) {
    v.Field("mesh", mesh);
    v.Field("material", material);
    v.Field("castShadows", castShadows);
    // Reading is the last moment before Awake: build now.
    if (dynamic_cast<engine::FieldReader*>(&v)) Build();
}

void MeshView::Build() {
    // An empty mesh returns before built_ is set, so a later call can still build once a name is
    // there.
    if (built_ || mesh.empty()) return;
    built_ = true;
    auto m = engine::MeshLibrary::Find(mesh);
    std::shared_ptr<engine::Material> mat = material.empty() ? nullptr : engine::Material::Find(material);
    engine::MeshRenderer& r = engine::AddMeshRenderer(gameObject(), m, mat);
    r.shadowCastingMode = castShadows ? engine::ShadowCastingMode::On : engine::ShadowCastingMode::Off;
}

}  // namespace vantor::application::entities
