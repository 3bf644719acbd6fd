#pragma once
// YAML and JSON for records that list their fields (engine::Fields): the field names
// are the keys; reading ignores unknown keys with a warning and keeps defaults for
// absent ones.
#include <string>
#include <string_view>

#include "engine/io/DataDocument.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/io/FieldWriter.hpp"
#include "engine/io/Resources.hpp"

namespace vantor::framework {

struct Yaml {
    static std::string Serialize(engine::Fields& object) {
        return engine::DataDocument::ToYaml(engine::FieldWriter::Write(object));
    }
    template <typename T>
    static T Deserialize(std::string_view text, std::string label = "yaml text") {
        T value;
        auto doc = engine::DataDocument::FromYamlText(text, std::move(label));
        engine::FieldReader::Read(doc.root(), value);
        return value;
    }
    // A text resource by its path in the resources ("Settings/settings").
    template <typename T>
    static T DeserializeFile(std::string_view path) {
        auto slash = path.rfind('/');
        std::string_view folder = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
        std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        T value;
        auto doc = engine::Resources::LoadYaml(folder, name);
        engine::FieldReader::Read(doc.root(), value);
        return value;
    }
};

struct Json {
    static std::string Serialize(engine::Fields& object) {
        return engine::DataDocument::ToJson(engine::FieldWriter::Write(object));
    }
    template <typename T>
    static T Deserialize(std::string_view text, std::string label = "json text") {
        T value;
        auto doc = engine::DataDocument::FromJsonText(text, std::move(label));
        engine::FieldReader::Read(doc.root(), value);
        return value;
    }
    template <typename T>
    static T DeserializeFile(std::string_view path) {
        auto slash = path.rfind('/');
        std::string_view folder = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
        std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        T value;
        auto doc = engine::Resources::LoadJson(folder, name);
        engine::FieldReader::Read(doc.root(), value);
        return value;
    }
};

}  // namespace vantor::framework
