#pragma once
#include <memory>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

// A texture drawn over the rectangle through a uv rectangle: scrolling patterns
// (a uv rectangle that moves, with a repeating texture) and render-texture previews.
class RawImage : public Graphic {
public:
    std::string_view TypeName() const override { return "RawImage"; }

    std::shared_ptr<Texture> texture;
    // Texture coordinates of the rectangle's lower-left corner and its extent; v grows
    // upwards here, so (0, 0, 1, 1) shows the texture upright.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Populate(UiMesh& mesh, const UiDrawContext& context) override;
    const Texture* mainTexture() const override { return texture.get(); }
};

}  // namespace engine
