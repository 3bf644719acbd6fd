#include "framework/managers/Registries.hpp"

#include <map>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/io/Resources.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/ui/SpriteAtlas.hpp"

namespace vantor::framework {
namespace {
[[noreturn]] void NotFound(const char* kind, std::string_view name) {
    throw std::logic_error(std::string(kind) + " with name <b>" + std::string(name) + "</b> did not found");
}
std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>>& Clips() {
    static std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> c;
    return c;
}
}  // namespace

std::shared_ptr<engine::Material> MaterialsManager::GetMaterialByName(std::string_view name) {
    if (auto m = engine::Material::TryFind(std::string(name))) return m;
    NotFound("Material", name);
}

std::shared_ptr<engine::Mesh> MeshesManager::GetMeshesByName(std::string_view name) {
    if (auto m = engine::MeshLibrary::TryFind(std::string(name))) return m;
    NotFound("Mesh", name);
}

std::shared_ptr<engine::Sprite> SpritesManager::GetSpritesByName(std::string_view name) {
    if (engine::SpriteAtlas* atlas = engine::SpriteAtlas::Default())
        if (auto s = atlas->Find(name)) return s;
    NotFound("Sprite", name);
}

std::shared_ptr<engine::AudioClip> SoundsManager::GetSoundByName(std::string_view name) {
    auto& clips = Clips();
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    auto entry = engine::Resources::Find("Sounds", name, ".wav");
    if (!entry) entry = engine::Resources::Find("Sounds", name, ".ogg");
    if (!entry) NotFound("Sound", name);
    auto clip = engine::AudioClip::Load(entry->path.string());
    clips.emplace(std::string(name), clip);
    return clip;
}

void SoundsManager::Clear() { Clips().clear(); }

}  // namespace vantor::framework
