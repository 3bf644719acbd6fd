/*
 * Copies authored fields into a new ParticleSystem on the same object. The visitor first goes
 * through the fields; if it is a FieldReader, the system is then made from the values just read.
 * This happens once for each component, guarded by built_.
 */
#include "game/entities/effects/ParticlesView.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace vantor::application::entities {

void ParticlesView::VisitFields(engine::FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("looping", looping);
    v.Field("playOnAwake", playOnAwake);
    v.Field("lifetime", lifetime);
    v.Field("speed", speed);
    v.Field("size", size);
    v.Field("color", color);
    v.Field("color2", color2);
    v.Field("fadeOut", fadeOut);
    v.Field("sizeEnd", sizeEnd);
    v.Field("gravity", gravity);
    v.Field("drag", drag);
    v.Field("worldSpace", worldSpace);
    v.Field("maxParticles", maxParticles);
    v.Field("rate", rate);
    v.Field("rateOverDistance", rateOverDistance);
    v.Field("burst", burst);
    v.Field("shape", shape);
    v.Field("radius", radius);
    v.Field("angle", angle);
    v.Field("boxSize", boxSize);
    v.Field("shapeRotation", shapeRotation);
    v.Field("spin", spin);
    v.Field("renderMesh", renderMesh);
    v.Field("material", material);
    // Visitors that do not read must not add a component, and a second read must not add a second
    // one. A later read therefore changes the fields but leaves the system as it was built.
    if (!dynamic_cast<engine::FieldReader*>(&v) || built_) return;
    built_ = true;

    auto& ps = gameObject().AddComponent<engine::ParticleSystem>();
    ps.main.duration = duration;
    ps.main.looping = looping;
    ps.main.playOnAwake = playOnAwake;
    ps.main.startLifetime = {lifetime.x, lifetime.y};
    ps.main.startSpeed = {speed.x, speed.y};
    ps.main.startSize = {size.x, size.y};
    ps.main.startColor = {color, color2};
    ps.main.gravityModifier = gravity;
    ps.main.drag = drag;
    ps.main.simulationSpace = worldSpace ? engine::ParticleSpace::World : engine::ParticleSpace::Local;
    ps.main.maxParticles = maxParticles;
    ps.emission.rateOverTime = rate;
    ps.emission.rateOverDistance = rateOverDistance;
    // With burst at 0 no entry is added, and the system emits by its two rates alone.
    if (burst > 0) ps.emission.bursts.push_back({0.0f, burst, 1, 0.01f});
    // A name other than cone or box, misspelt ones included, gives a sphere.
    if (shape == "cone") ps.shape.type = engine::ParticleShape::Cone;
    else if (shape == "box") ps.shape.type = engine::ParticleShape::Box;
    else ps.shape.type = engine::ParticleShape::Sphere;
    ps.shape.radius = radius;
    ps.shape.angle = angle;
    ps.shape.boxSize = boxSize;
    ps.shape.rotation = shapeRotation;
    if (fadeOut) {
        ps.colorOverLifetime.enabled = true;
        ps.colorOverLifetime.color = engine::Gradient::FadeOut();
    }
    // A multiple of 1 would change nothing, so the module stays off. The default of 0 shrinks the
    // particles to nothing by the end of their life.
    if (sizeEnd != 1.0f) {
        ps.sizeOverLifetime.enabled = true;
        ps.sizeOverLifetime.start = 1.0f;
        ps.sizeOverLifetime.end = sizeEnd;
    }
    if (spin != 0.0f) {
        ps.rotationOverLifetime.enabled = true;
        // The range is symmetric so that particles turn both ways: a spin of 90 gives speeds
        // between -90 and 90.
        ps.rotationOverLifetime.angularVelocity = {-spin, spin};
    }
    if (!renderMesh.empty()) {
        ps.renderMode = engine::ParticleRenderMode::Mesh;
        ps.renderMesh = engine::MeshLibrary::Find(renderMesh);
    }
    // An empty name leaves the system with the material it was created with.
    if (!material.empty()) ps.SetSharedMaterial(engine::Material::Find(material));
    ps.shadowCastingMode = engine::ShadowCastingMode::Off;
}

}  // namespace vantor::application::entities
