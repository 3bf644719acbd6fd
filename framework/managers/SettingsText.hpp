#pragma once
// A settings record read once from a YAML text of "Settings" (the publisher's, the
// desktop package's): a missing text keeps the record's defaults, a broken one throws
// naming file, line and key; tests put their own record in place of the file.
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/DataDocument.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/io/Resources.hpp"

namespace vantor::framework {

template <typename T>
class SettingsText {
public:
    static const T& Get(std::string_view name) {
        auto& s = Current();
        if (!s) {
            if (engine::Resources::Find("Settings", name, ".yaml"))
                s = Read(engine::Resources::LoadYaml("Settings", name));
            else
                s = T();
        }
        return *s;
    }
    static T FromYaml(std::string_view text, const std::string& label) {
        return Read(engine::DataDocument::FromYamlText(text, label));
    }
    static void Override(const T& s) { Current() = s; }

private:
    static std::optional<T>& Current() {
        static std::optional<T> s;
        return s;
    }
    static T Read(const engine::DataDocument& doc) {
        T s;
        engine::FieldReader::Read(doc.root(), s);
        return s;
    }
};

}  // namespace vantor::framework
