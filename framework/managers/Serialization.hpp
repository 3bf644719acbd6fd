#pragma once
// YAML and JSON for records that list their fields (engine::Fields): the field names
// are the keys; reading ignores unknown keys with a warning and keeps defaults for
// absent ones.
#include <string>
#include <string_view>
#include <utility>

#include "engine/io/DataDocument.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/io/FieldWriter.hpp"
#include "engine/io/Resources.hpp"

namespace vantor::framework {

namespace detail {

template <typename T>
T Read(const engine::DataDocument& doc) {
    T value;
    engine::FieldReader::Read(doc.root(), value);
    return value;
}

// "Settings/settings" -> ("Settings", "settings").
inline std::pair<std::string_view, std::string_view> SplitResourcePath(std::string_view path) {
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {std::string_view(), path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// One format: how to write a node as text, read text, and load a resource.
template <auto ToText, auto FromText, auto LoadResource>
struct Format {
    static std::string Serialize(engine::Fields& object) { return ToText(engine::FieldWriter::Write(object)); }
    template <typename T>
    static T Deserialize(std::string_view text, std::string label = "text") {
        return Read<T>(FromText(text, std::move(label)));
    }
    // A text resource by its path in the resources ("Settings/settings").
    template <typename T>
    static T DeserializeFile(std::string_view path) {
        auto [folder, name] = SplitResourcePath(path);
        return Read<T>(LoadResource(folder, name));
    }
};

inline std::string ToJsonText(const engine::DataNode& n) { return engine::DataDocument::ToJson(n); }

}  // namespace detail

using Yaml = detail::Format<&engine::DataDocument::ToYaml, &engine::DataDocument::FromYamlText, &engine::Resources::LoadYaml>;
using Json = detail::Format<&detail::ToJsonText, &engine::DataDocument::FromJsonText, &engine::Resources::LoadJson>;

}  // namespace vantor::framework
