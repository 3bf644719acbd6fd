#pragma once
#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "engine/ui/UiMesh.hpp"

namespace engine {

class RectTransform;
class Texture;

// What a graphic needs to know about where it is drawn.
struct UiDrawContext {
    float scaleFactor = 1.0f;  // drawable pixels per canvas unit
};

// Something a canvas draws: images, raw images, texts. A graphic with `raycastTarget`
// takes pointers over its rectangle (even fully transparent: that is how a full-screen
// input layer works).
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Builds the geometry in local space, colours not yet faded by canvas groups.
    virtual void Populate(UiMesh& mesh, const UiDrawContext& context) = 0;
    // The texture the geometry samples; null draws plain colour.
    virtual const Texture* mainTexture() const { return nullptr; }
    // The texture is a one-channel coverage mask (glyph atlas).
    virtual bool alphaOnly() const { return false; }
    // Before drawing: upload whatever the texture still lacks.
    virtual void PrepareTexture() {}

    RectTransform* rectTransform() const;
    // True when the point (canvas world space: drawable pixels, y up) lies in the rectangle.
    bool Contains(Vector2 worldPoint) const;

    void VisitFields(FieldVisitor& v) override;

private:
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace engine
