#pragma once
// A perspective (or orthographic) view of the scene. Cameras render in order of
// `depth`, each into its viewport `rect` of the screen or into its target texture.
//
// Screen points are window pixels with the origin at the bottom left, y up, and z the
// distance in front of the camera in world units; engine::Input's pointer is top-left,
// so a pointer at (x, y) is the screen point (x, screenHeight - y). Viewport points
// run 0..1 over the camera's rect.
//
// Handedness: x right, y up, z forward (left-handed); +x shows on the right of the
// screen when the camera looks down +z.
#include <cstdint>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/math/Math.hpp"
#include "engine/math/Ray.hpp"

namespace engine {

class RenderTexture;

enum class CameraClearFlags : uint8_t { SolidColor,
                                        Depth,
                                        Nothing };

class Camera : public Component {
public:
    void VisitFields(FieldVisitor& v) override;
    ~Camera() override;
    std::string_view TypeName() const override { return "Camera"; }

    float fieldOfView = 60.0f;  // vertical, degrees
    // Windows narrower than this aspect (width / height) widen the vertical field so the
    // horizontal one stays what it is at this aspect: a portrait framing then loses
    // nothing at the sides of a taller screen. 0 keeps the vertical field as it is.
    float minimumAspect = 0.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.53f, 0.81f, 0.98f, 1.0f};
    float depth = 0;
    Vector4 rect{0, 0, 1, 1};  // x, y, width, height in 0..1 of the target
    LayerMask cullingMask = ~0u;

    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

    // Size of what the camera draws into: its rect of the target texture or the screen.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // The vertical field actually drawn at an aspect (see minimumAspect).
    float VerticalFieldOfView(float aspect) const;
    float VerticalFieldOfView() const { return VerticalFieldOfView(this->aspect()); }

    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;

    // Renders this camera now, into its target (item icons, the chest image). Needs a
    // RenderSystem in the camera's world; does nothing without GL.
    void Render();

    // The live camera drawing to the screen with the lowest depth, or null.
    static Camera* main();

protected:
    void OnLiveChanged(bool live) override;

private:
    std::shared_ptr<RenderTexture> target_;
    int slot_ = -1;
    // The view matrix as of the transform's change stamp (asked for several times a
    // frame: culling, drawing, the UI's world points).
    mutable Matrix4 view_{1.0f};
    mutable uint64_t viewStamp_ = 0;
};

}  // namespace engine
