#pragma once
// Puts the selected item of its kind on the model it sits on: a racer figure wears the
// selected skin, a pole or a plain pole model the selected pole. Applied whenever the
// model is shown and when the store selects another item of the kind, except on the
// finish screen (a skin won there shows from the next race on).
//
// It listens only while enabled, so it needs no one to subscribe it.
#include "framework/entities/Node.hpp"
#include "game/managers/ItemsManager.hpp"

namespace engine {
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace vantor::application::entities {

class RacerFigure;
class Stick;

class StoreSkinMeshChanger : public framework::Node {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.StoreSkinMeshChanger"; }
    void VisitFields(engine::FieldVisitor& v) override;
    ~StoreSkinMeshChanger() override;

    // Authored.
    managers::ItemType itemType = managers::ItemType::Skin;
    // What it dresses, found on the same object: the figure, the pole or a mesh filter.
    RacerFigure* meshFilter = nullptr;

    void OnStoreItemSelected(managers::ItemCell* cell);
    void Apply(const managers::ItemCell& cell);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(bool on);
    Stick* stick_ = nullptr;
    engine::MeshFilter* model_ = nullptr;
    engine::MeshRenderer* modelRenderer_ = nullptr;
    bool listening_ = false;
};

}  // namespace vantor::application::entities
