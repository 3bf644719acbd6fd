/*
 * Looks up a graphic's rectangle and hit-tests it by taking the point back into local space, so
 * rotated or scaled graphics are tested in their own axes.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/Fields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    // A failed lookup is not kept, so a RectTransform added later is still found.
    if (!rect_) rect_ = GetComponent<RectTransform>();
    return rect_;
}

bool Graphic::Contains(Vector2 worldPoint) const {
    RectTransform* r = rectTransform();
    if (!r) return false;
    const Matrix4& m = transform().localToWorldMatrix();
    // Degenerate (scaled to zero) rectangles take nothing.
    if (std::abs(glm::determinant(Matrix4(m[0], m[1], Vector4(0, 0, 1, 0), m[3]))) < 1e-12f) return false;
    Vector4 local = glm::inverse(m) * Vector4(worldPoint.x, worldPoint.y, 0.0f, 1.0f);
    return r->rect().Contains(Vector2(local));
}

void Graphic::VisitFields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
