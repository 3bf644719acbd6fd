/*
 * Loads the settings assets and hands them out by class or file name. Registered types pair a
 * class name with a factory; Initialise picks the factory by the file's class key, lets the new
 * record read the file, and enters it in two maps. The map by name owns the assets and the map by
 * type only points to them, so they must be filled and cleared together. Remote parameters are
 * later applied to the same live objects.
 */
#include "framework/managers/SettingsManager.hpp"

#include <vector>

#include "engine/io/Resources.hpp"
#include "framework/events/Events.hpp"

namespace vantor::framework {
namespace {
struct Type {
    std::string className;
    std::type_index type;
    std::function<std::unique_ptr<Application>()> make;
};
// Built on the first call, so types can be registered even before this file's globals are
// constructed.
std::vector<Type>& Types() {
    static std::vector<Type> t;
    return t;
}
std::map<std::string, std::unique_ptr<Application>, std::less<>> g_byName;
std::map<std::type_index, Application*> g_byType;
// Files of the folder that hold nothing: the likely reason an asset is missing.
std::vector<std::string> g_empty;

void OnRemoteParameters(const std::string& json) {
    // Assets change one after another in file-name order, so a throw midway leaves the earlier
    // ones changed; CheckRemoteParameters can try the text beforehand.
    for (auto& [name, asset] : g_byName) asset->ApplyRemoteParameters(json);
}
}  // namespace

Settings SettingsManager::settings;

void SettingsManager::AddType(std::string className, std::type_index type, Factory f) {
    for (auto& t : Types())
        if (t.className == className) return;
    Types().push_back({std::move(className), type, std::move(f)});
}

void SettingsManager::Initialise() {
    Clear();
    for (auto& entry : engine::Resources::List("Settings", ".yaml")) {
        auto doc = engine::Resources::LoadYaml("Settings", entry.name);
        const engine::DataNode& root = doc.root();
        // Remembered so that NotFound can name the empty file in its message.
        if (root.IsNull()) g_empty.push_back(doc.label());
        const engine::DataNode* cls = root.Find(Application::classKey);
        if (!cls) continue;  // plain YAML texts (settings, layers, physics) are not assets
        std::string className = cls->As<std::string>();
        const Type* type = nullptr;
        for (auto& t : Types())
            if (t.className == className) type = &t;
        if (!type) cls->Fail("unknown settings class '" + className + "'");
        // GetSettings by type can return only one asset per class, so a second file of the class
        // is refused.
        if (g_byType.count(type->type)) cls->Fail("a second settings asset of class '" + className + "'");
        auto asset = type->make();
        // Reading comes before either map is touched, so a record that fails to read is never
        // entered.
        asset->Read(root);
        // The raw pointer is taken before the move below empties `asset`; the object itself stays
        // where it is.
        g_byType[type->type] = asset.get();
        g_byName[entry.name] = std::move(asset);
    }
    settings = Settings::Load();
    // Initialise may run again, but a second subscription would apply the parameters twice. The
    // handler walks the map when called, so it sees reloaded assets.
    static bool subscribed = false;
    if (!subscribed) {
        Events::RemoteParametersReceived += Function<&OnRemoteParameters>();
        subscribed = true;
    }
}

void SettingsManager::Clear() {
    g_byName.clear();
    g_byType.clear();
    g_empty.clear();
}

std::string SettingsManager::NotFound(std::type_index type) {
    // The compiler's type name serves only if the type was never registered.
    std::string name = type.name();
    for (auto& t : Types())
        if (t.type == type) name = t.className;
    std::string m = "Settings of type <b>" + name + "</b> are not found: no file in the resource folder Settings has 'class: " +
                    name + "'";
    for (const std::string& e : g_empty) m += "; " + e + " is empty";
    return m + ".";
}

Application& SettingsManager::GetSettings(std::string_view fileName) {
    auto it = g_byName.find(fileName);
    if (it == g_byName.end())
        throw std::logic_error("Settings with name <b>" + std::string(fileName) + "</b> are not found.");
    return *it->second;
}

Application* SettingsManager::ByType(std::type_index type) {
    auto it = g_byType.find(type);
    return it == g_byType.end() ? nullptr : it->second;
}

void SettingsManager::CheckRemoteParameters(std::string_view json) {
    // The fresh record starts from its class defaults, not from the file's values, and is dropped
    // at the end of the statement. typeid on a reference gives the asset's real class, which
    // selects the factory.
    for (auto& [name, asset] : g_byName)
        for (auto& t : Types())
            if (const Application& a = *asset; t.type == std::type_index(typeid(a))) t.make()->ApplyRemoteParameters(json);
}

const std::string& SettingsManager::GetServicesLeaderboardID(int index) {
    return settings.services.leaderboards.at(static_cast<size_t>(index));
}

}  // namespace vantor::framework
