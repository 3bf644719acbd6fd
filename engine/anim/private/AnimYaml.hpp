#pragma once
// Private to engine/anim: the reading layer the clip, controller, rig and skeleton
// loaders share, over engine/io's data reader (which names file and line, and refuses
// duplicate keys). Bad values fall back to defaults with one warning naming the field.
#ifndef LEAPLINE_ENGINE_ANIM_PRIVATE
#error "engine/anim/private/ is for engine/anim only: include its public headers instead"
#endif
#include <string>
#include <string_view>

#include "engine/io/DataDocument.hpp"
#include "engine/math/Math.hpp"

namespace engine::animyaml {

// Parses a file; a missing or unparsable file is a configuration fault (throws,
// naming the file).
DataDocument LoadFile(const std::string& path);
std::string ReadText(const std::string& path);
// Parses text held in memory; `source` names it in messages.
DataDocument LoadText(const std::string& text, const std::string& source);

// The value of `key` in `map`; nullptr when `map` is not a map or the key is absent or null.
const DataNode* Child(const DataNode& map, const char* key);
// The items of a list; none when `list` is null or not a list.
const std::vector<DataNode>& Items(const DataNode* list);

// "file:line" of a node, for warnings.
std::string Where(const std::string& source, const DataNode& node);
void Warn(const std::string& source, const DataNode& node, std::string_view field, std::string_view problem);

// Typed reads of `map[key]`; a missing key gives the fallback silently, a value of the
// wrong type gives the fallback and a warning naming file, line and key.
float Float(const std::string& source, const DataNode& map, const char* key, float fallback);
int Int(const std::string& source, const DataNode& map, const char* key, int fallback);
bool Bool(const std::string& source, const DataNode& map, const char* key, bool fallback);
std::string String(const std::string& source, const DataNode& map, const char* key, const std::string& fallback = {});
Vector2 Vec2(const std::string& source, const DataNode& map, const char* key, Vector2 fallback);
Vector3 Vec3(const std::string& source, const DataNode& map, const char* key, Vector3 fallback);
Color Colour(const std::string& source, const DataNode& map, const char* key, Color fallback);

// A list of numbers (fixed count); false (with a warning) when it is not one.
bool Numbers(const std::string& source, const DataNode& node, std::string_view field, float* out, size_t count);

}  // namespace engine::animyaml
