#pragma once
// Materials, meshes, sprites and sounds by name. The engine loads them from "Materials",
// "Models", "Sprites" and "Sounds"; these give the game one way to ask, with one message
// for a name that does not exist.
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Material;
class Mesh;
struct Sprite;
class AudioClip;
class Texture;
}  // namespace engine

namespace vantor::framework {

// The Get… lists load every resource of the kind (subfolders included), by name; two
// resources with one name (in two subfolders) are an error naming it.
struct MaterialsManager {
    static std::shared_ptr<engine::Material> GetMaterialByName(std::string_view name);
    static std::vector<std::shared_ptr<engine::Material>> GetMaterials();
};
struct MeshesManager {
    static std::shared_ptr<engine::Mesh> GetMeshesByName(std::string_view name);
    static std::vector<std::shared_ptr<engine::Mesh>> GetMeshes();
};
struct SpritesManager {
    static std::shared_ptr<engine::Sprite> GetSpritesByName(std::string_view name);
    // Every sprite of the atlas, by name.
    static std::vector<std::shared_ptr<engine::Sprite>> GetSprites();
};
struct SoundsManager {
    // Clips of the "Sounds" folder by file name without the extension, loaded on first use.
    static std::shared_ptr<engine::AudioClip> GetSoundByName(std::string_view name);
    static void Clear();
};

// Textures by name: those the game makes at run time (render targets it draws into)
// are registered under a name; any other name is a PNG file of the "Textures" folder,
// loaded once with its pixels kept for sharing.
struct TexturesManager {
    static constexpr const char* folder = "Textures";
    static void Register(std::string name, std::shared_ptr<engine::Texture> texture);
    static void Unregister(std::string_view name);
    static std::shared_ptr<engine::Texture> GetTextureByName(std::string_view name);
    static void Clear();
};

}  // namespace vantor::framework
