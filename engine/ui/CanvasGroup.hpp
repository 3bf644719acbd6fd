#pragma once
#include "engine/core/Component.hpp"

namespace engine {

class GameObject;

// Fades and switches off a whole UI subtree: alpha multiplies down the hierarchy;
// with `interactable` off, pointers that hit the subtree are swallowed (nothing under
// it receives them, nothing behind it either); with `blocksRaycasts` off, pointers
// pass through the subtree to whatever lies behind.
class CanvasGroup : public Component {
public:
    std::string_view TypeName() const override { return "CanvasGroup"; }
    void VisitFields(FieldVisitor& v) override;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Product of the live groups' alphas from the object up to the root.
    static float EffectiveAlpha(const GameObject& go);
    // False when a live group on the object or above it is not interactable.
    static bool IsInteractable(const GameObject& go);
};

}  // namespace engine
