/*
 * Turns YAML text into lists of bones and parts, then turns those lists into scene objects under a
 * given root. Parsing reads bones before parts, because a part is checked against the bones
 * already accepted; a bone or part that fails a check is dropped with a warning while the rest
 * still load. Building walks the two lists in the same order, so a parent object exists before its
 * children look it up by name.
 */
#include "engine/anim/RigBuilder.hpp"

#include "AnimYaml.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace engine {

// Linear search; the pointer aims into `bones`, so adding a bone can invalidate it. Parse only
// tests it against null.
const RigBone* RigDescription::FindBone(std::string_view n) const {
    for (const auto& b : bones)
        if (b.name == n) return &b;
    return nullptr;
}

Color RigDescription::RoleColor(const std::string& role) const {
    auto it = colors.find(role);
    return it != colors.end() ? it->second : Color::White();
}

RigDescription RigDescription::Parse(const std::string& text, const std::string& source) {
    DataDocument doc = animyaml::LoadText(text, source);
    const DataNode& root = doc.root();
    RigDescription rig;
    rig.name = animyaml::String(source, root, "name", source);
    rig.height = animyaml::Float(source, root, "height", 1.8f);
    if (const DataNode* colors = animyaml::Child(root, "colors"); colors && colors->IsMap())
        for (const std::string& role : colors->keys())
            rig.colors[role] = animyaml::Colour(source, *colors, role.c_str(), Color::White());
    for (const DataNode& bn : animyaml::Items(animyaml::Child(root, "bones"))) {
        RigBone b;
        b.name = animyaml::String(source, bn, "name");
        b.parent = animyaml::String(source, bn, "parent");
        b.position = animyaml::Vec3(source, bn, "position", Vector3(0.0f));
        b.rotation = animyaml::Vec3(source, bn, "rotation", Vector3(0.0f));
        // The first bone of a name wins, since parents and parts refer to bones by name alone.
        if (b.name.empty() || rig.FindBone(b.name)) {
            animyaml::Warn(source, bn, "name", "a bone needs a name not used before; bone skipped");
            continue;
        }
        // Only bones already kept count as parents, which rules out cycles and self-parenting. A
        // skip carries down: if 'arm' is dropped, a later 'hand' with parent 'arm' is dropped too.
        if (!b.parent.empty() && !rig.FindBone(b.parent)) {
            animyaml::Warn(source, bn, "parent", "'" + b.parent + "' is not a bone listed earlier; bone '" + b.name + "' skipped");
            continue;
        }
        rig.bones.push_back(std::move(b));
    }
    static const std::pair<const char*, RigShape> shapes[] = {{"box", RigShape::Box},
                                                              {"roundedBox", RigShape::RoundedBox},
                                                              {"sphere", RigShape::Sphere},
                                                              {"capsule", RigShape::Capsule},
                                                              {"cylinder", RigShape::Cylinder}};
    for (const DataNode& pn : animyaml::Items(animyaml::Child(root, "parts"))) {
        RigPart p;
        p.bone = animyaml::String(source, pn, "bone");
        p.name = animyaml::String(source, pn, "name", p.bone + ".Part");
        std::string shape = animyaml::String(source, pn, "shape", "box");
        bool known = false;
        for (auto& [n, s] : shapes)
            if (shape == n) p.shape = s, known = true;
        if (!known) {
            animyaml::Warn(source, pn, "shape", "'" + shape + "' is not box, roundedBox, sphere, capsule or cylinder; part skipped");
            continue;
        }
        if (!rig.FindBone(p.bone)) {
            animyaml::Warn(source, pn, "bone", "'" + p.bone + "' is not a bone of the rig; part '" + p.name + "' skipped");
            continue;
        }
        p.size = animyaml::Vec3(source, pn, "size", Vector3(0.1f));
        p.offset = animyaml::Vec3(source, pn, "offset", Vector3(0.0f));
        p.rotation = animyaml::Vec3(source, pn, "rotation", Vector3(0.0f));
        p.radius = animyaml::Float(source, pn, "radius", 0);
        p.colorRole = animyaml::String(source, pn, "color", "body");
        // Only a warning: the part stays, and RoleColor answers white for that role. With an empty
        // colour map the check is silent.
        if (!rig.colors.empty() && !rig.colors.count(p.colorRole))
            animyaml::Warn(source, pn, "color", "role '" + p.colorRole + "' has no colour in 'colors'");
        rig.parts.push_back(std::move(p));
    }
    return rig;
}

RigDescription RigDescription::Load(const std::string& path) { return Parse(animyaml::ReadText(path), path); }

GameObject* RigBuilder::Result::Bone(std::string_view n) const {
    // Compares the objects' current names, so a bone object renamed after Build is no longer found
    // by its old name.
    for (GameObject* b : bones)
        if (b->name() == n) return b;
    return nullptr;
}

RigBuilder::Result RigBuilder::Build(GameObject& root, const RigDescription& rig, const PartHook& hook) {
    Result result;
    World& world = root.world();
    for (const auto& b : rig.bones) {
        Transform* parent = &root.transform();
        // A parent name that finds no object leaves the bone directly under the root; this matters
        // for descriptions filled in without Parse.
        if (!b.parent.empty())
            if (GameObject* p = result.Bone(b.parent)) parent = &p->transform();
        GameObject& go = world.CreateObject(b.name, parent);
        go.SetLayer(root.layer());
        go.transform().SetLocalPositionAndRotation(b.position, math::Euler(b.rotation));
        result.bones.push_back(&go);
    }
    for (const auto& p : rig.parts) {
        GameObject* bone = result.Bone(p.bone);
        // A skipped part leaves no gap, so `result.parts` may be shorter than `rig.parts` and
        // indices need not match.
        if (!bone) continue;
        GameObject& go = world.CreateObject(p.name, &bone->transform());
        go.SetLayer(root.layer());
        go.transform().SetLocalPositionAndRotation(p.offset, math::Euler(p.rotation));
        result.parts.push_back(&go);
        // The default hook is empty, and calling an empty std::function throws. The part is
        // already placed when the hook sees it.
        if (hook) hook(go, p);
    }
    return result;
}

}  // namespace engine
