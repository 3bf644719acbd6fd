#pragma once
// Materials, meshes, sprites and sounds by name. The engine loads them from "Materials",
// "Models", "Sprites" and "Sounds"; these give the game one way to ask, with one message
// for a name that does not exist.
#include <memory>
#include <string_view>

namespace engine {
class Material;
class Mesh;
class Sprite;
class AudioClip;
}  // namespace engine

namespace vantor::framework {

struct MaterialsManager {
    static std::shared_ptr<engine::Material> GetMaterialByName(std::string_view name);
};
struct MeshesManager {
    static std::shared_ptr<engine::Mesh> GetMeshesByName(std::string_view name);
};
struct SpritesManager {
    static std::shared_ptr<engine::Sprite> GetSpritesByName(std::string_view name);
};
struct SoundsManager {
    // Clips of the "Sounds" folder by file name without the extension, loaded on first use.
    static std::shared_ptr<engine::AudioClip> GetSoundByName(std::string_view name);
    static void Clear();
};

}  // namespace vantor::framework
