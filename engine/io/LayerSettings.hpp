#pragma once
#include "engine/io/DataNode.hpp"

namespace engine {

// The layer table from "Settings/layers.yaml":
//
//   layers:
//     0: Default
//     5: UI
//
// Indices 0-31; unlisted indices are free. A bad index, an empty or repeated name is a
// configuration fault and throws a DataError naming the file, line and key.
class LayerSettings {
public:
    static void Load();
    static void Apply(const DataNode& root);
};

}  // namespace engine
