#pragma once
#include <memory>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/Sprite.hpp"

namespace engine {

enum class ImageType : uint8_t { Simple,
                                 Sliced,
                                 Filled };
enum class FillMethod : uint8_t { Horizontal,
                                  Vertical,
                                  Radial360 };
// Where filling starts: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
// Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
enum class FillOrigin : uint8_t { Origin0,
                                  Origin1,
                                  Origin2,
                                  Origin3 };

// A sprite (or plain colour without one) stretched over the rectangle: simple,
// 9-sliced or filled. A sliced image with a horizontal or vertical fill below 1
// shrinks along that axis and keeps its caps whole, which is how pill-shaped
// progress bars fill.
class Image : public Graphic {
public:
    std::string_view TypeName() const override { return "Image"; }
    void VisitFields(FieldVisitor& v) override;

    std::shared_ptr<Sprite> sprite;
    // Shown instead of `sprite` while set (button states).
    std::shared_ptr<Sprite> overrideSprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Origin0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    // Above 1 makes 9-slice borders thinner.
    float pixelsPerUnitMultiplier = 1.0f;
    // Mirror the sprite across its vertical (flipX) or horizontal (flipY) centre line.
    bool flipX = false, flipY = false;

    const Sprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
    // Sets the sprite by name from the default atlas (throws for unknown names).
    void SetSprite(std::string_view name);
    // Sizes the rectangle to the sprite's natural size.
    void SetNativeSize();

    void Populate(UiMesh& mesh, const UiDrawContext& context) override;
    const Texture* mainTexture() const override;

    // Geometry for a rectangle and sprite, so it can be checked without a scene.
    void Build(UiMesh& mesh, const struct Rect& rect) const;

private:
    void BuildUnflipped(UiMesh& mesh, const struct Rect& rect) const;
};

}  // namespace engine
