// The render components' authored fields, as templates write them:
//
//   - class: MeshFilter          { mesh: Saw }
//   - class: MeshRenderer        { materials: [Metal, Red], shadowCastingMode: On, receiveShadows: true }
//   - class: Light               { type: Point, color: "#FF3020", intensity: 2, range: 6 }
//   - class: Camera              { fieldOfView: 55, backgroundColor: "#8FD3FF", depth: 0 }
//   - class: ParticleSystem      { main: {...}, emission: {...}, shape: {...}, ... }
//   - class: TrailRenderer / LineRenderer
//
// A range is written as `startSpeed: 2` (a constant) or `startSpeed: 2` with
// `startSpeedMax: 6`.
#include <algorithm>
#include <string>

#include "engine/core/Fields.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TrailRenderer.hpp"

namespace engine {
namespace {

// A range as `name` (its low end, or the constant) and an optional `nameMax`.
void Range(FieldVisitor& v, std::string_view name, FloatRange& r) {
    // The visitor works on copies, so r changes only once both ends are known and can be put in
    // order.
    float lo = r.min, hi = r.max;
    // This is decided before lo is visited, because afterwards the old equality is lost. With 1..1
    // stored and a low end of 0.5 authored, hi follows to 0.5; left at 1, the constant would turn
    // into the range 0.5..1.
    bool constant = lo == hi;
    v.Field(name, lo);
    if (constant) hi = lo;
    v.Field(std::string(name) + "Max", hi);
    r.min = lo;
    // Keeps min from exceeding max. A stored 1..3 that gets a low end of 5 and no Max becomes
    // 5..5.
    r.max = std::max(lo, hi);
}

// A mesh by name; the empty name keeps what is there.
void MeshByName(FieldVisitor& v, std::string_view field, std::shared_ptr<Mesh>& mesh) {
    // Starts empty instead of holding the current mesh's name, so a visitor that writes nothing
    // here causes no lookup and the pointer stays as it was.
    std::string name;
    v.Field(field, name);
    if (!name.empty()) mesh = MeshLibrary::Find(name);
}

// One colour key in the form VisitRecords can walk. ColorOverLifetimeFields copies the gradient's
// keys into these and back; the defaults are what a fresh key holds, white at time 0.
struct GradientKey : Fields {
    float time = 0;
    Color color = Color::White();
    void VisitFields(FieldVisitor& v) override {
        v.Field("time", time);
        v.Field("color", color);
    }
};

// Owns its burst by value, unlike the module views below, which hold references. EmissionFields
// creates a vector of these by size alone, and that needs a default constructor, which a reference
// member would rule out.
struct BurstFields : Fields {
    ParticleBurst b;
    void VisitFields(FieldVisitor& v) override {
        v.Field("time", b.time);
        v.Field("count", b.count);
        v.Field("cycles", b.cycles);
        v.Field("interval", b.interval);
    }
};

// Nested module records: each a Fields view over the system's struct.
struct MainFields : Fields {
    // A reference, so visited values land directly in the particle system and nothing has to be
    // copied back. The view must not outlive the system; ParticleSystem::VisitFields keeps it on
    // the stack for one visit.
    ParticleSystem::Main& m;
    explicit MainFields(ParticleSystem::Main& main) : m(main) {}
    void VisitFields(FieldVisitor& v) override {
        v.Field("duration", m.duration);
        v.Field("looping", m.looping);
        v.Field("playOnAwake", m.playOnAwake);
        Range(v, "startLifetime", m.startLifetime);
        Range(v, "startSpeed", m.startSpeed);
        Range(v, "startSize", m.startSize);
        Range(v, "startRotation", m.startRotation);
        v.Field("startColor", m.startColor.min);
        // The upper colour follows the lower one before it is visited itself, so a lone startColor
        // gives a single colour. Unlike Range, this happens even when the two differed before: a
        // stored red..blue visited without startColorMax ends as red..red. Done after the next
        // line, it would wipe out the authored upper colour.
        m.startColor.max = m.startColor.min;
        v.Field("startColorMax", m.startColor.max);
        v.Field("gravityModifier", m.gravityModifier);
        v.Field("drag", m.drag);
        v.Enum("simulationSpace", m.simulationSpace, {{"Local", ParticleSpace::Local}, {"World", ParticleSpace::World}});
        v.Field("maxParticles", m.maxParticles);
        v.Field("simulationSpeed", m.simulationSpeed);
        v.Field("useUnscaledTime", m.useUnscaledTime);
    }
};

struct EmissionFields : Fields {
    ParticleSystem::Emission& e;
    explicit EmissionFields(ParticleSystem::Emission& emission) : e(emission) {}
    void VisitFields(FieldVisitor& v) override {
        v.Field("enabled", e.enabled);
        v.Field("rateOverTime", e.rateOverTime);
        v.Field("rateOverDistance", e.rateOverDistance);
        // The bursts are copied into records, visited, and copied back, since ParticleBurst itself
        // is not passed to the visitor as a Fields record. The records start with the present
        // values, so the visitor sees the current list and not an empty one.
        std::vector<BurstFields> bursts(e.bursts.size());
        for (size_t i = 0; i < bursts.size(); ++i) bursts[i].b = e.bursts[i];
        VisitRecords(v, "bursts", bursts);
        // VisitRecords is handed the vector itself and may change its length, so the system's list
        // is rebuilt instead of assigned by index. Two stored bursts that come back as three
        // records end up as three bursts.
        e.bursts.clear();
        for (auto& b : bursts) e.bursts.push_back(b.b);
    }
};

struct ShapeFields : Fields {
    ParticleSystem::Shape& s;
    explicit ShapeFields(ParticleSystem::Shape& shape) : s(shape) {}
    void VisitFields(FieldVisitor& v) override {
        v.Field("enabled", s.enabled);
        v.Enum("type", s.type,
               {{"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}, {"Box", ParticleShape::Box}, {"Mesh", ParticleShape::Mesh}});
        v.Field("radius", s.radius);
        v.Field("angle", s.angle);
        v.Field("radiusThickness", s.radiusThickness);
        v.Field("boxSize", s.boxSize);
        // Visited whatever the shape type is, so a mesh may be named before or without choosing
        // the Mesh shape.
        MeshByName(v, "mesh", s.mesh);
        v.Field("position", s.position);
        v.Field("rotation", s.rotation);
    }
};

struct ColorOverLifetimeFields : Fields {
    ParticleSystem::ColorOverLifetime& c;
    explicit ColorOverLifetimeFields(ParticleSystem::ColorOverLifetime& col) : c(col) {}
    void VisitFields(FieldVisitor& v) override {
        v.Field("enabled", c.enabled);
        // Same round trip as the bursts in EmissionFields: copy out, visit, rebuild.
        std::vector<GradientKey> keys(c.color.keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            keys[i].time = c.color.keys[i].time;
            keys[i].color = c.color.keys[i].color;
        }
        VisitRecords(v, "keys", keys);
        c.color.keys.clear();
        // Keys go back in the order the records have; nothing here sorts them by time.
        for (auto& k : keys) c.color.keys.push_back({k.time, k.color});
    }
};

struct SizeOverLifetimeFields : Fields {
    ParticleSystem::SizeOverLifetime& s;
    explicit SizeOverLifetimeFields(ParticleSystem::SizeOverLifetime& size) : s(size) {}
    void VisitFields(FieldVisitor& v) override {
        v.Field("enabled", s.enabled);
        v.Field("start", s.start);
        v.Field("end", s.end);
    }
};

struct RotationOverLifetimeFields : Fields {
    ParticleSystem::RotationOverLifetime& r;
    explicit RotationOverLifetimeFields(ParticleSystem::RotationOverLifetime& rot) : r(rot) {}
    void VisitFields(FieldVisitor& v) override {
        v.Field("enabled", r.enabled);
        // Going through Range also brings in angularVelocityMax, so a spin can be one speed or a
        // spread.
        Range(v, "angularVelocity", r.angularVelocity);
    }
};

}  // namespace

void MeshFilter::VisitFields(FieldVisitor& v) { MeshByName(v, "mesh", mesh_); }

// Materials pass through the visitor as names and are looked up again afterwards, even when the
// visitor changed nothing. Particle systems, trails and lines call this first, so they take the
// same material and shadow fields.
void Renderer::VisitFields(FieldVisitor& v) {
    std::vector<std::string> names;
    // A null slot becomes an empty name, which keeps the other names at their index while the list
    // is visited. Empty names are skipped when the new list is built.
    for (auto& m : materials_) names.push_back(m ? m->name() : std::string());
    v.Field("materials", names);
    // The short form for one material. It starts empty and not from the current list, so it counts
    // only when the visitor fills it in; it then replaces the whole list: materials [Metal, Red]
    // with material Blue gives just [Blue].
    std::string single;
    v.Field("material", single);
    if (!single.empty()) names = {single};
    std::vector<std::shared_ptr<Material>> materials;
    for (auto& n : names)
        if (!n.empty()) materials.push_back(Material::Find(n));
    // An empty result leaves the present materials in place, so an authored empty list does not
    // clear them.
    if (!materials.empty()) SetSharedMaterials(std::move(materials));
    v.Enum("shadowCastingMode", shadowCastingMode,
           {{"Off", ShadowCastingMode::Off}, {"On", ShadowCastingMode::On}, {"TwoSided", ShadowCastingMode::TwoSided}, {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}});
    v.Field("receiveShadows", receiveShadows);
}

void Light::VisitFields(FieldVisitor& v) {
    v.Enum("type", type, {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("range", range);
    v.Enum("shadows", shadows, {{"None", LightShadows::None}, {"Soft", LightShadows::Soft}});
    v.Field("shadowStrength", shadowStrength);
}

// The culling mask and the target texture are not among the visited fields, so they keep whatever
// code has set.
void Camera::VisitFields(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("minimumAspect", minimumAspect);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("orthographic", orthographic);
    v.Field("orthographicSize", orthographicSize);
    v.Enum("clearFlags", clearFlags,
           {{"SolidColor", CameraClearFlags::SolidColor}, {"Depth", CameraClearFlags::Depth}, {"Nothing", CameraClearFlags::Nothing}});
    v.Field("backgroundColor", backgroundColor);
    v.Field("depth", depth);
    v.Field("rect", rect);
}

void ParticleSystem::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    // Each module gets a short-lived view that writes into the system's own struct. The main
    // module has to be visited before the reserve at the end, which reads maxParticles: 1000
    // reserves room for 256 particles, 40 reserves 40, and a negative number reserves none.
    MainFields mainF(main);
    v.Field("main", mainF);
    EmissionFields emissionF(emission);
    v.Field("emission", emissionF);
    ShapeFields shapeF(shape);
    v.Field("shape", shapeF);
    ColorOverLifetimeFields colorF(colorOverLifetime);
    v.Field("colorOverLifetime", colorF);
    SizeOverLifetimeFields sizeF(sizeOverLifetime);
    v.Field("sizeOverLifetime", sizeF);
    RotationOverLifetimeFields rotF(rotationOverLifetime);
    v.Field("rotationOverLifetime", rotF);
    v.Enum("renderMode", renderMode, {{"Billboard", ParticleRenderMode::Billboard}, {"Mesh", ParticleRenderMode::Mesh}});
    MeshByName(v, "renderMesh", renderMesh);
    // Room for as many particles as the system may hold, taken when its copy is made (a
    // pooled effect's first bursts mid-race took it bit by bit).
    if (particles_.capacity() == 0) particles_.reserve(static_cast<size_t>(std::clamp(main.maxParticles, 0, 256)));
}

void TrailRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("time", time);
    v.Field("startWidth", startWidth);
    v.Field("endWidth", endWidth);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("minVertexDistance", minVertexDistance);
    v.Field("emitting", emitting);
}

void LineRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("useWorldSpace", useWorldSpace);
    v.Field("loop", loop);
    v.Field("startWidth", startWidth);
    v.Field("endWidth", endWidth);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    // The points are visited as a plain vector, and assign then replaces the whole line. Three
    // points coming back for a line that had five leave no old ones behind.
    std::vector<Vector3> points(positions_.begin(), positions_.end());
    v.Field("positions", points);
    positions_.assign(points.begin(), points.end());
}

}  // namespace engine
