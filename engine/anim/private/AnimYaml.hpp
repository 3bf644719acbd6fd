#pragma once
// Private to engine/anim: the small YAML reading layer the clip, controller, rig and
// skeleton loaders share. yaml-cpp neither names the key nor the line of a bad value,
// so every read here does, and bad values fall back to defaults with one warning.
#ifndef LEAPLINE_ENGINE_ANIM_PRIVATE
#error "engine/anim/private/ is for engine/anim only: include its public headers instead"
#endif
#include <yaml-cpp/yaml.h>

#include <string>
#include <string_view>

#include "engine/math/Math.hpp"

namespace engine::animyaml {

// Parses a file; a missing or unparsable file is a configuration fault (throws,
// naming the file).
YAML::Node LoadFile(const std::string& path);
std::string ReadText(const std::string& path);
// Parses text held in memory; `source` names it in messages.
YAML::Node LoadText(const std::string& text, const std::string& source);

// "file:line" of a node, for warnings.
std::string Where(const std::string& source, const YAML::Node& node);
void Warn(const std::string& source, const YAML::Node& node, std::string_view field, std::string_view problem);

// Typed reads of `map[key]`; a missing key gives the fallback silently, a value of the
// wrong type gives the fallback and a warning naming file, line and key.
float Float(const std::string& source, const YAML::Node& map, const char* key, float fallback);
int Int(const std::string& source, const YAML::Node& map, const char* key, int fallback);
bool Bool(const std::string& source, const YAML::Node& map, const char* key, bool fallback);
std::string String(const std::string& source, const YAML::Node& map, const char* key, const std::string& fallback = {});
Vector2 Vec2(const std::string& source, const YAML::Node& map, const char* key, Vector2 fallback);
Vector3 Vec3(const std::string& source, const YAML::Node& map, const char* key, Vector3 fallback);
Color Colour(const std::string& source, const YAML::Node& map, const char* key, Color fallback);

// A sequence of numbers (fixed count); false (with a warning) when it is not one.
bool Numbers(const std::string& source, const YAML::Node& node, std::string_view field, float* out, size_t count);

}  // namespace engine::animyaml
