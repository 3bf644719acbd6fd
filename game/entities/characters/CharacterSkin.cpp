/*
 * Turns YAML skin data into CharacterSkin objects and keeps the ones loaded by name. Parse and
 * Find both end in FromNode, which reads the colour map, the material map and then the part list.
 * Bad data leaves FromNode as an exception; Find catches it, so a lookup by name yields a null
 * pointer instead.
 */
#include "game/entities/characters/CharacterSkin.hpp"

#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/io/DataDocument.hpp"
#include "engine/io/Resources.hpp"

namespace vantor::application::entities {

namespace {
// Names must match exactly, including case, so "Box" is rejected. No return follows Fail, so this
// relies on Fail throwing.
engine::RigShape ShapeOf(const engine::DataNode& n) {
    const std::string s = n.As<std::string>();
    if (s == "box") return engine::RigShape::Box;
    if (s == "roundedBox") return engine::RigShape::RoundedBox;
    if (s == "sphere") return engine::RigShape::Sphere;
    if (s == "capsule") return engine::RigShape::Capsule;
    if (s == "cylinder") return engine::RigShape::Cylinder;
    n.Fail("expected one of box, roundedBox, sphere, capsule, cylinder, got '" + s + "'");
}
}  // namespace

std::optional<engine::Color> CharacterSkin::RoleColor(const std::string& role) const {
    auto it = colors.find(role);
    if (it == colors.end()) return std::nullopt;
    return it->second;
}

// The pointer refers to the entry inside this skin's map, so it must not outlive the skin.
const std::string* CharacterSkin::RoleMaterial(const std::string& role) const {
    auto it = materials.find(role);
    return it == materials.end() ? nullptr : &it->second;
}

CharacterSkin CharacterSkin::Parse(const std::string& text, const std::string& source, const std::string& name) {
    engine::DataDocument doc = engine::DataDocument::FromYamlText(text, source);
    return FromNode(doc.root(), name);
}

CharacterSkin CharacterSkin::FromNode(const engine::DataNode& root, const std::string& name) {
    CharacterSkin skin;
    skin.name = name;
    if (!root.IsMap()) root.Fail("a racer skin is a map of colors, materials and parts");
    // keys() and items() run in parallel: index i names the role in one and holds its value in the
    // other.
    if (const engine::DataNode* c = root.Find("colors"))
        for (size_t i = 0; i < c->keys().size(); ++i) skin.colors[c->keys()[i]] = c->items()[i].As<engine::Color>();
    if (const engine::DataNode* m = root.Find("materials"))
        for (size_t i = 0; i < m->keys().size(); ++i) skin.materials[m->keys()[i]] = m->items()[i].As<std::string>();
    if (const engine::DataNode* parts = root.Find("parts")) {
        for (const engine::DataNode& p : parts->items()) {
            Part part;
            part.rig.name = p.Get<std::string>("name");
            part.rig.bone = p.Get<std::string>("bone");
            part.rig.shape = ShapeOf(p.At("shape"));
            part.rig.size = p.Get<engine::Vector3>("size", engine::Vector3(0.1f));
            part.rig.offset = p.Get<engine::Vector3>("offset", engine::Vector3(0.0f));
            part.rig.rotation = p.Get<engine::Vector3>("rotation", engine::Vector3(0.0f));
            part.rig.radius = p.Get<float>("radius", 0.0f);
            std::string color = p.Get<std::string>("color", "body");
            engine::Color hex;
            // A leading '#' marks a literal colour. It goes into part.color, while colorRole still
            // gets "light" so that the part has a role as well. At("color") can be used for the
            // error because the default, "body", never enters this branch.
            if (!color.empty() && color[0] == '#') {
                if (!engine::Color::TryParseHex(color.c_str(), hex)) p.At("color").Fail("not a colour: '" + color + "'");
                part.color = hex;
                part.rig.colorRole = "light";
            } else {
                part.rig.colorRole = color;
            }
            skin.parts.push_back(std::move(part));
        }
    }
    return skin;
}

const CharacterSkin* CharacterSkin::Find(const std::string& name) {
    // Failed loads are stored too, as null, so a broken skin is read and warned about once.
    // Entries are never removed and each skin sits behind its own pointer, so returned pointers
    // stay valid as the map grows.
    static std::map<std::string, std::unique_ptr<CharacterSkin>> cache;
    if (name.empty()) return nullptr;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second.get();
    std::unique_ptr<CharacterSkin> skin;
    try {
        engine::DataDocument doc = engine::Resources::LoadYaml("Skins", name);
        skin = std::make_unique<CharacterSkin>(FromNode(doc.root(), name));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Racer skin '") + name + "' is not usable: " + e.what());
    }
    return cache.emplace(name, std::move(skin)).first->second.get();
}

}  // namespace vantor::application::entities
