/*
 * Keeps one parsed Template per name and hands out references to it. Get and Under both end in
 * Load, which parses a file on first need, so the same template reached either way is the same
 * object.
 */
#include "engine/io/Templates.hpp"

#include <map>
#include <memory>

#include "engine/io/Resources.hpp"

namespace engine {
namespace {

std::map<std::string, std::unique_ptr<Template>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> cache;
    return cache;
}

const Template& Load(const Resources::Entry& e) {
    auto& cache = Cache();
    auto it = cache.find(e.name);
    if (it != cache.end()) return *it->second;
    // Parsing comes before the insert, so a file that throws leaves no entry. Includes may add
    // their own entries meanwhile, which a map allows without moving others.
    auto t = std::make_unique<Template>(Template::FromFile(e.path, e.name, e.label));
    return *cache.emplace(e.name, std::move(t)).first->second;
}

}  // namespace

const Template& Templates::Get(std::string_view name) {
    auto it = Cache().find(name);
    if (it != Cache().end()) return *it->second;
    auto e = Resources::Find(Folder, name, ".yaml");
    if (!e)
        throw ResourceError("template '" + std::string(name) + "' not found in folder 'Templates'");
    return Load(*e);
}

bool Templates::Exists(std::string_view name) {
    return Cache().count(name) || Resources::Exists(Folder, name, ".yaml");
}

std::vector<const Template*> Templates::Under(std::string_view folder) {
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    std::string dir =
        folder.empty() ? std::string(Folder) : std::string(Folder) + "/" + std::string(folder);
    std::vector<const Template*> out;
    for (const Resources::Entry& e : Resources::List(dir, ".yaml", true)) {
        Resources::Entry named = e;
        // List names files relative to the sub-folder; "camera.main" under "Cameras" must become
        // "Cameras/camera.main" to share Get's cache key.
        if (!folder.empty()) named.name = std::string(folder) + "/" + e.name;
        out.push_back(&Load(named));
    }
    return out;
}

void Templates::ValidateAll() {
    for (const Template* t : Under()) t->Validate();
}

// Destroys the templates, so references and pointers from Get or Under must not be used
// afterwards.
void Templates::Clear() {
    Cache().clear();
}

}  // namespace engine
