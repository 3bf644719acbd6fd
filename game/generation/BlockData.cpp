/*
 * Turns the YAML tree of a block into plain records and later binds its material names to real
 * materials. Load fetches the document and FromNode walks it, using the small readers for
 * transforms, layers and cyclers. Absent or null optional parts keep the defaults of the records,
 * while a wrong shape or an unknown name fails at the node that holds it. Materials are left as
 * names until ResolveMaterials runs, so reading a block does not need the material registry.
 */
#include "game/generation/BlockData.hpp"

#include <cstdlib>
#include <stdexcept>

#include "engine/core/Layers.hpp"
#include "engine/io/Resources.hpp"
#include "engine/tween/Ease.hpp"
#include "framework/managers/Registries.hpp"

namespace vantor::application::generation {

namespace {

// Four numbers are taken as a quaternion and anything else as Euler angles. The file puts w last
// but the constructor takes it first, so [0, 0, 0, 1] becomes (1, 0, 0, 0), the identity.
engine::Quaternion ReadRotation(const engine::DataNode& n) {
    if (n.IsList() && n.size() == 4) {
        auto v = n.As<engine::Vector4>();
        return engine::Quaternion(v.w, v.x, v.y, v.z);
    }
    return engine::math::Euler(n.As<engine::Vector3>());
}

// Quoting decides the reading: a bare 8 is layer number 8, while a quoted "8" is looked up as a
// layer name.
int ReadLayer(const engine::DataNode& n) {
    if (!n.quoted()) {
        char* end = nullptr;
        long v = std::strtol(n.text().c_str(), &end, 10);
        // The whole text has to be numeric, so 8a falls through to the name lookup. The empty
        // check matters because strtol stops at the terminator of an empty text too, which would
        // pass as layer 0.
        if (end && *end == '\0' && !n.text().empty()) return static_cast<int>(v);
    }
    int layer = engine::Layers::NameToLayer(n.As<std::string>());
    if (layer < 0) n.Fail("unknown layer '" + n.text() + "'");
    return layer;
}

BlockData::TransformInfo ReadTransform(const engine::DataNode* n) {
    BlockData::TransformInfo t;
    // An element without a transform sits at the origin, unrotated, at scale 1 and on layer 0.
    if (!n) return t;
    t.position = n->Get<engine::Vector3>("position", t.position);
    if (const auto* r = n->Find("rotation"); r && !r->IsNull()) t.rotation = ReadRotation(*r);
    // A single number scales all three axes alike: 2 gives (2, 2, 2).
    if (const auto* s = n->Find("scale"); s && !s->IsNull())
        t.scale = s->IsScalar() ? engine::Vector3(s->As<float>()) : s->As<engine::Vector3>();
    if (const auto* l = n->Find("layer"); l && !l->IsNull()) t.layer = ReadLayer(*l);
    return t;
}

CyclerData ReadCycler(const engine::DataNode& n) {
    CyclerData c;
    c.name = n.Get<std::string>("name");
    c.cyclerTypeString = n.Get<std::string>("cyclerTypeString");
    c.startDelay = n.Get<float>("startDelay", 0.0f);
    c.delayBetweenCycles = n.Get<float>("delayBetweenCycles", 0.0f);
    if (const auto* ps = n.Find("points"); ps && !ps->IsNull()) {
        if (!ps->IsList()) ps->Fail("expected a list of points, got " + ps->Describe());
        for (const auto& p : ps->items()) {
            CyclerPoint point;
            point.isAdditive = p.Get<bool>("isAdditive", false);
            point.vector = p.Get<engine::Vector3>("vector", engine::Vector3(0.0f));
            point.time = p.Get<float>("time", 1.0f);
            // A point that names no ease keeps the default of CyclerPoint.
            if (const auto* e = p.Find("ease"); e && !e->IsNull())
                if (!engine::TryParseEase(e->As<std::string>(), point.ease)) e->Fail("unknown ease '" + e->text() + "'");
            c.points.push_back(std::move(point));
        }
    }
    return c;
}

}  // namespace

// The names are matched exactly, including case, so "off" is refused. Fail has to throw, as
// nothing is returned after it.
engine::ShadowCastingMode ParseShadowCastingMode(const engine::DataNode& n) {
    std::string s = n.As<std::string>();
    if (s == "Off") return engine::ShadowCastingMode::Off;
    if (s == "On") return engine::ShadowCastingMode::On;
    if (s == "TwoSided") return engine::ShadowCastingMode::TwoSided;
    if (s == "ShadowsOnly") return engine::ShadowCastingMode::ShadowsOnly;
    n.Fail("shadowCastingMode must be Off, On, TwoSided or ShadowsOnly, got '" + s + "'");
}

BlockData BlockData::FromNode(const engine::DataNode& root, std::string name, std::string file) {
    BlockData b;
    b.name = std::move(name);
    b.file = std::move(file);
    if (!root.IsMap()) root.Fail("a block is a map with settings and element lists, got " + root.Describe());
    // Settings and its length are read without a fallback, unlike height and ringsAmount, which
    // default to 0.
    const auto& s = root.At("settings");
    b.settings.length = s.Get<float>("length");
    b.settings.height = s.Get<float>("height", 0.0f);
    b.settings.ringsAmount = s.Get<int>("ringsAmount", 0);
    if (const auto* list = root.Find("staticGenerationElementsData"); list && !list->IsNull()) {
        if (!list->IsList()) list->Fail("expected a list, got " + list->Describe());
        for (const auto& e : list->items()) {
            StaticGenerationElementData d;
            // Kept so that ResolveMaterials, which runs when the YAML tree may be gone, can still
            // point at the element.
            d.line = e.line();
            d.transformInfo = ReadTransform(e.Find("transformInfo"));
            if (const auto* c = e.Find("collidersInfo"); c && !c->IsNull()) {
                d.collidersInfo.isEnabled = c->Get<bool>("isEnabled", false);
                d.collidersInfo.isTrigger = c->Get<bool>("isTrigger", false);
                d.collidersInfo.center = c->Get<engine::Vector3>("center", engine::Vector3(0.0f));
                d.collidersInfo.size = c->Get<engine::Vector3>("size", engine::Vector3(0.0f));
            }
            if (const auto* sh = e.Find("shadowsInfo"); sh && !sh->IsNull())
                if (const auto* m = sh->Find("shadowCastingMode"); m && !m->IsNull())
                    d.shadowsInfo.shadowCastingMode = ParseShadowCastingMode(*m);
            d.meshName = e.Get<std::string>("meshName", "");
            d.materialName = e.Get<std::string>("material", "");
            b.staticGenerationElementsData.push_back(std::move(d));
        }
    }
    if (const auto* list = root.Find("dynamicGenerationElementData"); list && !list->IsNull()) {
        if (!list->IsList()) list->Fail("expected a list, got " + list->Describe());
        for (const auto& e : list->items()) {
            DynamicGenerationElementData d;
            d.line = e.line();
            d.transformInfo = ReadTransform(e.Find("transformInfo"));
            d.obstacleTypeString = e.Get<std::string>("obstacleTypeString");
            if (const auto* cs = e.Find("cyclersData"); cs && !cs->IsNull()) {
                if (!cs->IsList()) cs->Fail("expected a list, got " + cs->Describe());
                for (const auto& c : cs->items()) d.cyclersData.push_back(ReadCycler(c));
            }
            b.dynamicGenerationElementData.push_back(std::move(d));
        }
    }
    return b;
}

BlockData BlockData::Load(const std::string& folder, const std::string& name) {
    std::string f = "GenerationData/" + folder;
    auto doc = engine::Resources::LoadYaml(f, name);
    // The document's label becomes the file name used in later messages.
    return FromNode(doc.root(), name, doc.label());
}

std::vector<std::unique_ptr<BlockData>> BlockData::LoadFolder(const std::string& folder) {
    std::vector<std::unique_ptr<BlockData>> out;
    // Each block has its own heap allocation, so pointers to it stay valid when the vector grows
    // or is moved.
    for (const auto& e : engine::Resources::List("GenerationData/" + folder, ".yaml"))
        out.push_back(std::make_unique<BlockData>(Load(folder, e.name)));
    return out;
}

// The name and file of this block stay as they were. Materials already resolved in the reference
// are shared, not duplicated, since the elements hold them by shared pointer.
void BlockData::CopyInfoFrom(const BlockData& reference) {
    settings = reference.settings;
    staticGenerationElementsData = reference.staticGenerationElementsData;
    dynamicGenerationElementData = reference.dynamicGenerationElementData;
}

void BlockData::ResolveMaterials() {
    for (auto& s : staticGenerationElementsData) {
        // An empty name leaves the pointer null on purpose, which keeps the model's own materials.
        // Skipping resolved elements makes a repeated call cheap, and after a throw a new call
        // carries on from the element that failed.
        if (s.materialName.empty() || s.material) continue;
        try {
            s.material = framework::MaterialsManager::GetMaterialByName(s.materialName);
        } catch (const std::exception& e) {
            // Rethrown with the place in front, in the form file:line: reason, because the lookup
            // knows only the material's name.
            throw std::logic_error(file + ":" + std::to_string(s.line) + ": " + e.what());
        }
    }
}

}  // namespace vantor::application::generation
