/*
 * Fills the derived record through one FieldReader path, used for both the authored map and the
 * JSON overrides.
 */
#include "framework/managers/ApplicationSettings.hpp"

#include "engine/io/DataDocument.hpp"
#include "engine/io/FieldReader.hpp"

namespace vantor::framework {

void Application::Read(const engine::DataNode& map) {
    engine::FieldReader reader(map);
    // The class key names the record's type and is no field, so it is reserved.
    reader.SetReservedKeys({classKey});
    reader.Read(*this);
}

void Application::ApplyRemoteParameters(std::string_view json) {
    engine::DataDocument doc = engine::DataDocument::FromJsonText(json, "remote parameters");
    engine::FieldReader reader(doc.root());
    reader.SetWarnUnknown(false);
    reader.Read(*this);
}

}  // namespace vantor::framework
