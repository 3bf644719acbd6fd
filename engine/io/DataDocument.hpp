#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/io/DataNode.hpp"

namespace engine {

// A parsed YAML or JSON file: its root node and the name it is reported under. Parsing
// fails with a DataError naming the file and line; duplicate keys are rejected (the
// YAML library would silently keep one of them).
class DataDocument {
public:
    // Deeper nesting is refused as damage: no authored or saved file needs it, and a
    // file of nothing but brackets must not cost more than its size.
    static constexpr int MaxDepth = 64;

    DataDocument() = default;

    // `label` is the name used in messages (a resource's "assets/Settings/x.yaml").
    // Takes the document from the start-up prefetch (Prefetch) when it was parsed there.
    static DataDocument FromYamlFile(const std::filesystem::path& file, std::string label = {});
    // The same, always parsing here.
    static DataDocument ParseYamlFile(const std::filesystem::path& file, std::string label = {});
    static DataDocument FromYamlText(std::string_view text, std::string label);
    static DataDocument FromJsonFile(const std::filesystem::path& file, std::string label = {});
    static DataDocument FromJsonText(std::string_view text, std::string label);

    const DataNode& root() const { return root_; }
    const std::string& label() const { return label_; }

    // Writers, for tools, debugging and saved state. Strings that would read back as
    // something else are quoted; floats are written so they read back exactly.
    static std::string ToYaml(const DataNode& node);
    static std::string ToJson(const DataNode& node, int indent = 2);

private:
    DataNode root_;
    std::string label_;
};

// The whole file as text; a DataError naming it when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& file, const std::string& label);

}  // namespace engine
