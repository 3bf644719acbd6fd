/*
 * Looks up textures, materials, meshes, sprites and sounds by name and ends a failed lookup in one
 * common error. Textures and sounds are cached in maps kept here, filled on first request.
 * Materials and meshes live in the engine's own libraries, which are asked first and given
 * whatever had to be loaded from a file. Sprites come straight from the default atlas.
 */
#include "framework/managers/Registries.hpp"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/io/Resources.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/ui/SpriteAtlas.hpp"

namespace vantor::framework {
namespace {
// Being noreturn lets the lookups below end with this call and no return statement after it.
[[noreturn]] void NotFound(const char* kind, std::string_view name) {
    throw std::logic_error(std::string(kind) + " with name <b>" + std::string(name) + "</b> did not found");
}
// Every resource of a folder and its subfolders, by file name: one name used twice is
// an error naming it.
std::vector<engine::Resources::Entry> EntriesOf(const char* kind, std::string_view folder, std::string_view extension) {
    std::vector<engine::Resources::Entry> out;
    std::map<std::string, std::string> seen;
    for (auto& e : engine::Resources::List(folder, extension, true)) {
        // Only the last part of the name counts, so "a/stone" and "b/stone" both become "stone"
        // and the second one throws.
        std::string name = std::filesystem::path(e.name).filename().string();
        if (!seen.emplace(name, e.label).second)
            throw std::logic_error(std::string(kind) + " with name <b>" + name + "</b> already added to the dictionary");
        // Callers look up and register by the bare name, so the folder part is dropped here.
        e.name = name;
        out.push_back(std::move(e));
    }
    return out;
}
// The std::less<> comparison lets find take a string_view without building a std::string first.
std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>>& Clips() {
    static std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> c;
    return c;
}
std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>>& Textures() {
    static std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> t;
    return t;
}
}  // namespace

void TexturesManager::Register(std::string name, std::shared_ptr<engine::Texture> texture) {
    // A name already in use gets the new texture; holders of the old one keep it alive through
    // their own pointer.
    Textures()[std::move(name)] = std::move(texture);
}

void TexturesManager::Unregister(std::string_view name) {
    auto& all = Textures();
    // An unknown name is ignored. Once removed, the name falls back to a PNG file at the next
    // request.
    if (auto it = all.find(name); it != all.end()) all.erase(it);
}

std::shared_ptr<engine::Texture> TexturesManager::GetTextureByName(std::string_view name) {
    auto& all = Textures();
    // The map is searched before the folder, so a registered texture hides a PNG of the same name.
    if (auto it = all.find(name); it != all.end()) return it->second;
    auto file = engine::Resources::Find(folder, name, ".png");
    if (!file) NotFound("Texture", name);
    std::shared_ptr<engine::Texture> t = engine::Texture2D::LoadPng(file->path.string());
    // Stored under the requested name, so later requests share this texture until it is
    // unregistered or the map is cleared.
    all.emplace(std::string(name), t);
    return t;
}

void TexturesManager::Clear() { Textures().clear(); }

std::shared_ptr<engine::Material> MaterialsManager::GetMaterialByName(std::string_view name) {
    if (auto m = engine::Material::TryFind(name)) return m;
    NotFound("Material", name);
}

std::vector<std::shared_ptr<engine::Material>> MaterialsManager::GetMaterials() {
    std::vector<std::shared_ptr<engine::Material>> out;
    for (const auto& e : EntriesOf("Material", "Materials", ".yaml")) {
        // Asking the library first keeps one shared object per name instead of loading a second
        // copy.
        auto m = engine::Material::TryFind(e.name);
        if (!m) {
            // In a subfolder: known by its file name all the same.
            m = engine::Material::Load(e.path.string(), e.name);
            // Registering makes GetMaterialByName find it from now on, though its file lies in a
            // subfolder.
            engine::Material::Register(e.name, m);
        }
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<std::shared_ptr<engine::Mesh>> MeshesManager::GetMeshes() {
    std::vector<std::shared_ptr<engine::Mesh>> out;
    for (const auto& e : EntriesOf("Mesh", "Models", ".yaml")) {
        auto m = engine::MeshLibrary::TryFind(e.name);
        if (!m) {
            m = engine::MeshLibrary::LoadModel(e.path.string(), e.name);
            // As with materials, a model from a subfolder can be found by its bare name only after
            // this.
            engine::MeshLibrary::Register(e.name, m);
        }
        out.push_back(std::move(m));
    }
    return out;
}

std::shared_ptr<engine::Mesh> MeshesManager::GetMeshesByName(std::string_view name) {
    if (auto m = engine::MeshLibrary::TryFind(name)) return m;
    NotFound("Mesh", name);
}

std::shared_ptr<engine::Sprite> SpritesManager::GetSpritesByName(std::string_view name) {
    // A missing atlas and a missing sprite end in the same error, while GetSprites answers a
    // missing atlas with an empty list.
    if (engine::SpriteAtlas* atlas = engine::SpriteAtlas::Default())
        if (auto s = atlas->Find(name)) return s;
    NotFound("Sprite", name);
}

std::vector<std::shared_ptr<engine::Sprite>> SpritesManager::GetSprites() {
    engine::SpriteAtlas* atlas = engine::SpriteAtlas::Default();
    return atlas ? atlas->All() : std::vector<std::shared_ptr<engine::Sprite>>{};
}

std::shared_ptr<engine::AudioClip> SoundsManager::GetSoundByName(std::string_view name) {
    auto& clips = Clips();
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    auto entry = engine::Resources::Find("Sounds", name, ".wav");
    // The .ogg file is tried only when there is no .wav, so with both present the .wav is used.
    if (!entry) entry = engine::Resources::Find("Sounds", name, ".ogg");
    if (!entry) NotFound("Sound", name);
    auto clip = engine::AudioClip::Load(entry->path.string());
    clips.emplace(std::string(name), clip);
    return clip;
}

// Drops only the cache's share: a clip still held elsewhere lives on, and the next request for its
// name loads it anew.
void SoundsManager::Clear() { Clips().clear(); }

}  // namespace vantor::framework
