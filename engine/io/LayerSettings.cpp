/*
 * Reads the layer names and installs them in Layers. Load passes the document's root to Apply,
 * which checks the entries while filling a table with one slot per layer. The table is handed over
 * only after the last entry, so a bad one throws and leaves the current names alone.
 */
#include "engine/io/LayerSettings.hpp"

#include <string>
#include <vector>

#include "engine/core/Layers.hpp"
#include "engine/io/Resources.hpp"

namespace engine {

void LayerSettings::Load() {
    DataDocument doc = Resources::LoadYaml("Settings", "layers");
    Apply(doc.root());
}

void LayerSettings::Apply(const DataNode& root) {
    const DataNode& layers = root.At("layers");
    if (!layers.IsMap()) layers.Fail("expected a map of index: name, got " + layers.Describe());
    std::vector<std::string> names(Layers::Count);
    for (size_t i = 0; i < layers.size(); ++i) {
        const DataNode& value = layers.items()[i];
        DataNode index = DataNode::Scalar(layers.keys()[i]);
        index.SetLocation(nullptr, 0, "");
        int layer = -1;
        // A key that is no number leaves layer at -1, so the range check reports it at the entry's
        // own location.
        try {
            layer = index.As<int>();
        } catch (const DataError&) {
        }
        if (layer < 0 || layer >= Layers::Count)
            value.Fail("layer index must be a number from 0 to 31");
        std::string name = value.As<std::string>();
        // Must come before the duplicate check: unused slots hold empty strings and would match an
        // empty name.
        if (name.empty()) value.Fail("layer name is empty");
        for (int j = 0; j < Layers::Count; ++j)
            if (names[static_cast<size_t>(j)] == name)
                value.Fail("layer name '" + name + "' is already used by layer " +
                           std::to_string(j));
        names[static_cast<size_t>(layer)] = name;
    }
    Layers::SetNames(names);
}

}  // namespace engine
