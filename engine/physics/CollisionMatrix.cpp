#include "engine/physics/CollisionMatrix.hpp"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.hpp"

namespace engine {

namespace {
bool Valid(int layer) { return layer >= 0 && layer < Layers::Count; }
}  // namespace

bool CollisionMatrix::Collides(int layerA, int layerB) const {
    if (!Valid(layerA) || !Valid(layerB)) return false;
    return (masks_[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

void CollisionMatrix::SetCollides(int layerA, int layerB, bool collides) {
    if (!Valid(layerA) || !Valid(layerB)) return;
    auto set = [&](int a, int b) {
        LayerMask bit = 1u << b;
        auto& m = masks_[static_cast<size_t>(a)];
        m = collides ? (m | bit) : (m & ~bit);
    };
    set(layerA, layerB);
    set(layerB, layerA);
}

LayerMask CollisionMatrix::Mask(int layer) const { return Valid(layer) ? masks_[static_cast<size_t>(layer)] : 0; }

PhysicsSettings PhysicsSettings::Parse(std::string_view text, std::string_view fileName) {
    PhysicsSettings out;
    std::string file(fileName);
    auto warn = [&](const YAML::Node& at, const std::string& field, const std::string& what) {
        Log::Warning(file + ":" + std::to_string(at.Mark().line + 1) + ": " + field + ": " + what);
    };
    YAML::Node root;
    try {
        root = YAML::Load(std::string(text));
    } catch (const YAML::Exception& e) {
        Log::Warning(file + ":" + std::to_string(e.mark.line + 1) + ": not valid YAML (" + e.msg +
                     "); physics defaults used");
        return out;
    }
    if (!root || root.IsNull()) return out;
    if (!root.IsMap()) {
        warn(root, "(top)", "expected a map; physics defaults used");
        return out;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        // Copies: the iterator hands out temporaries.
        YAML::Node keyNode = it->first;
        YAML::Node v = it->second;
        std::string key = keyNode.as<std::string>();
        if (key == "gravity") {
            if (!v.IsSequence() || v.size() != 3) {
                warn(v, "gravity", "expected three numbers; kept (0, -9.81, 0)");
                continue;
            }
            try {
                out.gravity = Vector3(v[0].as<float>(), v[1].as<float>(), v[2].as<float>());
            } catch (const YAML::Exception&) {
                warn(v, "gravity", "expected three numbers; kept (0, -9.81, 0)");
            }
        } else if (key == "ignoreCollisions") {
            if (!v.IsSequence()) {
                warn(v, "ignoreCollisions", "expected a list of [layer, layer] pairs");
                continue;
            }
            for (const YAML::Node& pair : v) {
                if (!pair.IsSequence() || pair.size() != 2 || !pair[0].IsScalar() || !pair[1].IsScalar()) {
                    warn(pair, "ignoreCollisions", "expected a pair of layer names; entry skipped");
                    continue;
                }
                std::string a = pair[0].as<std::string>(), b = pair[1].as<std::string>();
                int la = Layers::NameToLayer(a), lb = Layers::NameToLayer(b);
                if (la < 0 || lb < 0) {
                    warn(pair, "ignoreCollisions", "unknown layer '" + (la < 0 ? a : b) + "'; entry skipped");
                    continue;
                }
                out.matrix.SetCollides(la, lb, false);
            }
        } else {
            warn(keyNode, key, "unknown field; ignored");
        }
    }
    return out;
}

PhysicsSettings PhysicsSettings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("physics settings '" + path + "' cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

}  // namespace engine
