#pragma once
// The framework's application settings base: the authored asset "settings.application"
// in the "Settings" folder. The game derives its own record from it and lists its
// fields in VisitFields; this base adds the reading of the authored map and of remote
// parameter overrides, which work on whatever fields the derived record lists.
#include <string>
#include <string_view>

#include "engine/core/Fields.hpp"
#include "engine/io/DataNode.hpp"

namespace vantor::framework {

class Application : public engine::Fields {
public:
    // The file name the framework gives the asset, and the key that names its class in
    // the authored file ("class: Vantor.Application.Settings.Application").
    static constexpr const char* fileName = "settings.application";
    static constexpr const char* classKey = "class";

    ~Application() override = default;

    // Reads the authored map: absent keys keep their defaults, unknown keys are warned
    // about and ignored, a value of the wrong type throws naming file, line and key.
    void Read(const engine::DataNode& map);

    // Remote parameters: a JSON object whose keys are field names. The fields it names
    // are overwritten in place, the others keep their values; keys that name no field
    // are ignored (the remote side may know fields this build does not).
    void ApplyRemoteParameters(std::string_view json);
};

}  // namespace vantor::framework
