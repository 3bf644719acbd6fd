#pragma once
// A short horizontal shake of a UI node: "this cannot be done" on a button press (the
// store, the chests). The node always comes back to its rest position, also when a
// shake is cut short by the node going away.
#include "framework/entities/Tweener.hpp"

namespace vantor::application::entities {

class UiShaker : public framework::Tweener {
public:
    static constexpr float positionFactor = 1.0f;
    static constexpr float timeFactor = 0.8f;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.UiShaker"; }

    engine::Vector3 startPos{0.0f};
    bool isStartPositionSaved = false;

    void Shake();
    void UpdateStartPosition();

protected:
    void Awake() override;
    void OnEnable() override;
    // Deactivation stops a shake without completing it; the next enable puts it back.
    void OnDisable() override { StopTweens(false, false); }
};

}  // namespace vantor::application::entities
