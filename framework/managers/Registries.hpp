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

}  // namespace vantor::framework
