#pragma once
// Every picture of a 3D model the UI shows: item icons (a pole or a racer wearing a
// skin) and the chest of the chest room. Each renderer has its own camera and draws
// synchronously into the caller's texture, so callers own their textures and may ask
// for as many pictures as they like, one after another.
#include <memory>
#include <string>

#include "engine/math/Math.hpp"
#include "game/settings/Store.hpp"

namespace engine {
class RenderTexture;
}

namespace vantor::application::entities {
class StoreItemsRenderer;
class ChestRenderer;
}  // namespace vantor::application::entities

namespace vantor::application::managers {

class ItemCellData;

class ModelsRendererManager {
public:
    using TRS = settings::Store::TRS;
    using Texture = std::shared_ptr<engine::RenderTexture>;

    static constexpr const char* storeItemsRendererTemplate = "Renderers/store.items.renderer";
    static constexpr const char* chestRendererTemplate = "Renderers/chest.renderer";
    // Far above the course, out of every other camera's view and clear of the height
    // fog that swallows everything below the track.
    static constexpr float renderersHeight = 2000.0f;

    static inline entities::ChestRenderer* chestRenderer = nullptr;
    static inline entities::StoreItemsRenderer* storeItemsRenderer = nullptr;

    static void RegisterTypes();
    static void Initialise();
    // Makes the two renderers from their templates (at once when first asked for).
    static void Initialize();
    // Forgets the renderers (their world is going away); the next picture makes new ones.
    static void Clear() {
        chestRenderer = nullptr;
        storeItemsRenderer = nullptr;
    }

    static void RenderItemToTexture(const Texture& texture, const ItemCellData& data);
    static void RenderCharacterSkinToTexture(const Texture& texture, const std::string& mesh, const TRS& trs);
    static void RenderModelToTexture(const Texture& texture, const std::string& mesh, const TRS& trs);
    static void RenderChestToTexture(const Texture& texture, const engine::Vector3& rotation, const engine::Vector3& scale,
                                     float capAngle, float highlighting);
};

}  // namespace vantor::application::managers
