#include "engine/ui/RawImage.hpp"

namespace engine {

void RawImage::Populate(UiMesh& mesh, const UiDrawContext&) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    // Texture rows run top to bottom, so v flips between the uv rectangle and the texture.
    Vector2 uv0(uvRect.xMin(), 1.0f - uvRect.yMin()), uv1(uvRect.xMax(), 1.0f - uvRect.yMax());
    mesh.Quad(r.min(), r.max(), uv0, uv1, color);
}

}  // namespace engine
