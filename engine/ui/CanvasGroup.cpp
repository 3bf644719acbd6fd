/*
 * Combines the CanvasGroups on an object and its ancestors by walking the parent chain on each
 * call, so changed fields count at once with no cache to refresh.
 */
#include "engine/ui/CanvasGroup.hpp"

#include "engine/core/Fields.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

void CanvasGroup::VisitFields(FieldVisitor& v) {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
}

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1.0f;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha;
    return a;
}

bool CanvasGroup::IsInteractable(const GameObject& go) {
    // One switched-off group decides; a group nearer the object cannot switch it back on.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace engine
