#pragma once
// The store's settings asset: how each item looks (its mesh and its two silhouette
// sprites) and where the icon renderer places a pole or a racer in front of its camera.
// Items point into `itemRepresentations` by index, so the item list and the looks can
// be edited apart.
#include <string>
#include <vector>

#include "engine/math/Math.hpp"
#include "framework/managers/ApplicationSettings.hpp"

namespace vantor::application::settings {

class Store : public framework::Application {
public:
    static constexpr const char* className = "Vantor.Application.Settings.Store";

    // A placement: position, Euler degrees, scale.
    struct TRS : engine::Fields {
        engine::Vector3 position{0.0f};
        engine::Vector3 rotation{0.0f};
        engine::Vector3 scale{1.0f};
        void VisitFields(engine::FieldVisitor& v) override;
    };

    // An item's look. `mesh` names a model for poles ("Models/<mesh>") and a racer skin
    // for character skins ("Skins/<mesh>"); the sprites are names in the sprite atlas.
    struct ItemRepresentation : engine::Fields {
        std::string mesh;
        std::string outlineSprite;
        std::string fillSprite;
        void VisitFields(engine::FieldVisitor& v) override;
        bool empty() const { return mesh.empty() && outlineSprite.empty() && fillSprite.empty(); }
    };

    TRS stickRendererParams;
    TRS skinRendererParams;
    std::vector<ItemRepresentation> itemRepresentations;

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace vantor::application::settings
