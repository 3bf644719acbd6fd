#pragma once
// Settings assets by type and by file name, and the framework's YAML record
// "Settings/settings". An asset is a YAML file of the "Settings" folder with a `class`
// key naming its record type; the game registers its types before start-up.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "framework/managers/ApplicationSettings.hpp"
#include "framework/managers/FrameworkSettings.hpp"

namespace vantor::framework {

class SettingsManager {
public:
    // A settings record type, by the class name its asset carries.
    template <typename T>
    static void RegisterType(std::string className) {
        AddType(std::move(className), typeid(T), [] { return std::make_unique<T>(); });
    }
    // Loads every settings asset and the framework record (throws on a broken file).
    static void Initialise();
    static void Clear();

    static Settings settings;

    template <typename T>
    static T& GetSettings() {
        auto* a = dynamic_cast<T*>(ByType(typeid(T)));
        if (!a) throw std::logic_error(NotFound(typeid(T)));
        return *a;
    }
    static Application& GetSettings(std::string_view fileName);
    static const std::string& GetServicesLeaderboardID(int index);
    // Applies remote parameters to a fresh copy of every asset, so that a text that
    // does not fit throws (naming the field) before any live asset is touched.
    static void CheckRemoteParameters(std::string_view json);

private:
    using Factory = std::function<std::unique_ptr<Application>()>;
    static void AddType(std::string className, std::type_index type, Factory f);
    static Application* ByType(std::type_index type);
    // Names the class an asset must carry and the folder it belongs in.
    static std::string NotFound(std::type_index type);
};

}  // namespace vantor::framework
