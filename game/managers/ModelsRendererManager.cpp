/*
 * Hands out pictures of 3D models through two shared renderers, one for store items and one for
 * the chest. Each picture request first makes sure the renderers exist, then forwards to the one
 * that draws, so a request works before the application has loaded and after the renderers were
 * forgotten. Both renderers are kept in static pointers, and a null pointer is the sign that one
 * has to be made.
 */
#include "game/managers/ModelsRendererManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/render/Camera.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "game/Events.hpp"
#include "game/entities/store/ChestRenderer.hpp"
#include "game/entities/store/StoreItemsRenderer.hpp"
#include "game/managers/ItemsManager.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::managers {

namespace {
// Parks a new renderer at its own x, high above the course. Its camera, if it has one, is limited
// to the "Preview" layer, so it draws no course objects from other layers. The renderer is left
// deactivated.
void Place(framework::Node& renderer, float x) {
    renderer.transform().SetPosition({x, ModelsRendererManager::renderersHeight, 0.0f});
    if (auto* cam = renderer.gameObject().GetComponentInChildren<engine::Camera>(true))
        cam->cullingMask = engine::Layers::GetMask({"Preview"});
    renderer.Deactivate();
}
}  // namespace

void ModelsRendererManager::RegisterTypes() {
    framework::NodeTypes::Register<entities::StoreItemsRenderer>("Vantor.Application.Entities.StoreItemsRenderer");
    framework::NodeTypes::Register<entities::ChestRenderer>("Vantor.Application.Entities.ChestRenderer");
}

// Only subscribes; the renderers themselves are made by Initialize, spelled with a z, once the
// application has loaded.
void ModelsRendererManager::Initialise() {
    Events::ApplicationLoaded += framework::Function<&ModelsRendererManager::Initialize>();
}

// Safe to repeat: each pointer is checked on its own, so a second call makes nothing new.
void ModelsRendererManager::Initialize() {
    using framework::TemplatesManager;
    if (!storeItemsRenderer) {
        storeItemsRenderer = &TemplatesManager::Instantiate<entities::StoreItemsRenderer>(storeItemsRendererTemplate);
        Place(*storeItemsRenderer, 0.0f);
    }
    if (!chestRenderer) {
        chestRenderer = &TemplatesManager::Instantiate<entities::ChestRenderer>(chestRendererTemplate);
        // 50 units along x from the item renderer, which stands at 0, so the two sets of models do
        // not overlap.
        Place(*chestRenderer, 50.0f);
    }
}

// The item's type picks both the drawing method and the placement from the store settings. An item
// of type None draws nothing and leaves the texture as it was.
void ModelsRendererManager::RenderItemToTexture(const Texture& texture, const ItemCellData& data) {
    const auto& store = SettingsManager::store();
    switch (data.itemType) {
        case ItemType::Stick: RenderModelToTexture(texture, data.GetMesh(), store.stickRendererParams); break;
        case ItemType::Skin: RenderCharacterSkinToTexture(texture, data.GetMesh(), store.skinRendererParams); break;
        case ItemType::None: break;
    }
}

void ModelsRendererManager::RenderCharacterSkinToTexture(const Texture& texture, const std::string& mesh, const TRS& trs) {
    Initialize();
    storeItemsRenderer->RenderCharacterSkinToTexture(texture, mesh, trs);
}

void ModelsRendererManager::RenderModelToTexture(const Texture& texture, const std::string& mesh, const TRS& trs) {
    Initialize();
    storeItemsRenderer->RenderModelToTexture(texture, mesh, trs);
}

void ModelsRendererManager::RenderChestToTexture(const Texture& texture, const engine::Vector3& rotation,
                                                 const engine::Vector3& scale, float capAngle, float highlighting) {
    Initialize();
    chestRenderer->RenderChestToTexture(texture, rotation, scale, capAngle, highlighting);
}

}  // namespace vantor::application::managers
