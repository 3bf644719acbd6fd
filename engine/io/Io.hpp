#pragma once
// engine/io: authored files and saved state.
//
// - Resources: files by folder, name and type under the assets folder (`--assets`) and
//   the build's generated folder.
// - DataDocument / DataNode: YAML (yaml-cpp) and JSON (nlohmann-json) read into one tree
//   whose every error names file, line and key; duplicate keys are rejected.
// - FieldReader / FieldWriter: a component's authored fields from and to that tree.
// - ComponentRegistry, Template, Templates: classes by full name and YAML object trees
//   instantiated by deep copy.
// - Preferences: the player's key/value file, saved atomically, damaged files set aside.
// - LayerSettings: the layer names from Settings/layers.yaml.
// Library types stay in the .cpp files; these headers speak engine types only.
#include "engine/io/ComponentRegistry.hpp"
#include "engine/io/DataDocument.hpp"
#include "engine/io/DataNode.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/io/FieldWriter.hpp"
#include "engine/io/LayerSettings.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/io/Resources.hpp"
#include "engine/io/Template.hpp"
#include "engine/io/Templates.hpp"
