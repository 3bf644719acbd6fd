#pragma once
// A figure made of simple parts: bones (plain scene objects, found by name by the
// animator) and, on each bone, primitive shapes with a colour role. Rendering is not
// this module's business: the builder makes one child object per part, placed at the
// part's offset and rotation, and hands it to a callback that attaches the mesh.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

class GameObject;
class Transform;

enum class RigShape { Box,
                      RoundedBox,
                      Sphere,
                      Capsule,
                      Cylinder };

struct RigBone {
    std::string name;
    std::string parent;      // empty: directly under the figure's root
    Vector3 position{0.0f};  // local to the parent bone
    Vector3 rotation{0.0f};  // local Euler degrees
};

struct RigPart {
    std::string name;
    std::string bone;
    RigShape shape = RigShape::Box;
    // Full extents along the part's own axes. Capsule and cylinder: x and z are the
    // diameters, y the whole length (caps included); sphere: an ellipsoid of that size.
    Vector3 size{0.1f};
    Vector3 offset{0.0f};    // centre, local to the bone
    Vector3 rotation{0.0f};  // Euler degrees, local to the bone
    float radius = 0;        // corner radius of a rounded box
    std::string colorRole = "body";
};

struct RigDescription {
    std::string name;
    float height = 1.8f;
    std::vector<RigBone> bones;  // parents listed before their children
    std::vector<RigPart> parts;
    std::map<std::string, Color> colors;  // default colour per role

    const RigBone* FindBone(std::string_view name) const;
    Color RoleColor(const std::string& role) const;

    // Unknown parents, shapes and duplicate names warn naming `source` and are skipped.
    static RigDescription Parse(const std::string& text, const std::string& source);
    static RigDescription Load(const std::string& path);
};

class RigBuilder {
public:
    // `part` is a new child of its bone, at the part's offset and rotation: give it a
    // primitive of `desc.size` centred on its origin.
    using PartHook = std::function<void(GameObject& part, const RigPart& desc)>;

    struct Result {
        std::vector<GameObject*> bones;  // in description order
        std::vector<GameObject*> parts;
        GameObject* Bone(std::string_view name) const;
    };

    // Creates the bones and part objects under `root` (the object that will carry the
    // animator) and calls `hook` once per part.
    static Result Build(GameObject& root, const RigDescription& rig, const PartHook& hook = {});
};

}  // namespace engine
