#pragma once
// A racer skin: new colours for the figure's colour roles (skin, body, accent, dark,
// light), an optional material per role (a glowing suit, brushed metal) and a few extra
// parts on its bones (caps, visors, belts, antennae). Authored as Skins/<name>.yaml:
//   colors:    {body: "#FF4D2E", accent: "#3A1E1E"}
//   materials: {light: Reward}
//   parts:
//     - {name: Cap, bone: Head, shape: sphere, size: [0.44, 0.16, 0.44],
//        offset: [0, 0.28, 0], rotation: [0, 0, 0], color: accent}
// A part's colour is a role or a "#RRGGBB" colour. Roles a skin leaves out keep the
// figure's own colours.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/RigBuilder.hpp"
#include "engine/math/Math.hpp"

namespace engine {
class DataNode;
}

namespace vantor::application::entities {

class CharacterSkin {
public:
    struct Part {
        engine::RigPart rig;
        std::optional<engine::Color> color;  // else the colour of rig.colorRole
    };

    std::string name;
    std::map<std::string, engine::Color> colors;
    std::map<std::string, std::string> materials;
    std::vector<Part> parts;

    std::optional<engine::Color> RoleColor(const std::string& role) const;
    const std::string* RoleMaterial(const std::string& role) const;

    // Skins/<name>.yaml, read once. A missing or broken file warns naming it and gives
    // null (the racer keeps its own look).
    static const CharacterSkin* Find(const std::string& name);
    // Throws engine::DataError naming file, line and key.
    static CharacterSkin Parse(const std::string& text, const std::string& source, const std::string& name);
    static CharacterSkin FromNode(const engine::DataNode& root, const std::string& name);
};

}  // namespace vantor::application::entities
