/*
 * Keeps one bit mask per layer and reads the physics settings from YAML. Parse starts from the
 * defaults, overwrites what it can read and warns about what it cannot, whereas Load throws when
 * the file itself cannot be read.
 */
#include "engine/physics/CollisionMatrix.hpp"

#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/io/DataDocument.hpp"

namespace engine {

namespace {
bool Valid(int layer) { return layer >= 0 && layer < Layers::Count; }
}  // namespace

bool CollisionMatrix::Collides(int layerA, int layerB) const {
    // A layer outside the range collides with nothing; the check also keeps the index and the
    // shift in bounds.
    if (!Valid(layerA) || !Valid(layerB)) return false;
    return (masks_[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

void CollisionMatrix::SetCollides(int layerA, int layerB, bool collides) {
    if (!Valid(layerA) || !Valid(layerB)) return;
    // Both directions are written, so Collides(a, b) and Collides(b, a) agree. Turning off layers
    // 3 and 5 clears bit 5 of mask 3 and bit 3 of mask 5.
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
    auto warn = [&](const DataNode& at, const std::string& field, const std::string& what) {
        Log::Warning(file + ":" + std::to_string(at.line()) + ": " + field + ": " + what);
    };
    DataDocument doc;
    try {
        doc = DataDocument::FromYamlText(text, file);
    } catch (const DataError& e) {
        Log::Warning(std::string(e.what()) + "; physics defaults used");
        return out;
    }
    const DataNode& root = doc.root();
    // A document with nothing in it means the defaults, without a warning.
    if (root.IsNull()) return out;
    if (!root.IsMap()) {
        warn(root, "(top)", "expected a map; physics defaults used");
        return out;
    }
    // Keys and items run in parallel: keys()[k] names items()[k].
    for (size_t k = 0; k < root.keys().size(); ++k) {
        const std::string& key = root.keys()[k];
        const DataNode& v = root.items()[k];
        if (key == "gravity") {
            if (!v.IsList() || v.size() != 3) {
                warn(v, "gravity", "expected three numbers; kept (0, -9.81, 0)");
                continue;
            }
            // Three entries need not be three numbers, which only the conversion finds out.
            // Gravity is assigned after it succeeds, so the default survives a failure.
            try {
                out.gravity = v.As<Vector3>();
            } catch (const DataError&) {
                warn(v, "gravity", "expected three numbers; kept (0, -9.81, 0)");
            }
        } else if (key == "ignoreCollisions") {
            if (!v.IsList()) {
                warn(v, "ignoreCollisions", "expected a list of [layer, layer] pairs");
                continue;
            }
            for (const DataNode& pair : v.items()) {
                if (!pair.IsList() || pair.size() != 2 || !pair[size_t{0}].IsScalar() || !pair[1].IsScalar()) {
                    warn(pair, "ignoreCollisions", "expected a pair of layer names; entry skipped");
                    continue;
                }
                std::string a = pair[size_t{0}].text(), b = pair[1].text();
                int la = Layers::NameToLayer(a), lb = Layers::NameToLayer(b);
                if (la < 0 || lb < 0) {
                    warn(pair, "ignoreCollisions", "unknown layer '" + (la < 0 ? a : b) + "'; entry skipped");
                    continue;
                }
                // Entries only ever switch pairs off, so their order and repeats make no
                // difference.
                out.matrix.SetCollides(la, lb, false);
            }
        } else {
            warn(v, key, "unknown field; ignored");
        }
    }
    return out;
}

PhysicsSettings PhysicsSettings::Load(const std::string& path) {
    std::string text;
    try {
        text = ReadTextFile(path, path);
    } catch (const DataError&) {
        throw std::runtime_error("physics settings '" + path + "' cannot be read");
    }
    return Parse(text, path);
}

}  // namespace engine
