/*
 * Turns a camera's transform, lens fields and viewport rect into matrices, and carries points and
 * rays between world, viewport and screen with them. The pixel size comes first, since it gives
 * the aspect that shapes the projection. The way back to the world inverts the same matrices, and
 * the screen variants only add the rect's offset and scale. Live cameras sit in RenderRegistry
 * under slot_, where main() looks for its answer.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Platform.hpp"
#include "RenderRegistry.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/RenderTexture.hpp"

namespace engine {

Camera::~Camera() { RenderRegistry::Get().cameras.Remove(slot_); }

void Camera::OnLiveChanged(bool live) {
    if (live)
        RenderRegistry::Get().cameras.Add(this, slot_);
    else
        RenderRegistry::Get().cameras.Remove(slot_);
}

int Camera::pixelWidth() const {
    float w = target_ ? float(target_->width()) : float(Input::screenWidth());
    // At least one pixel, so aspect() never divides by zero in a tiny rect or window.
    return std::max(1, static_cast<int>(std::lround(w * rect.z)));
}

int Camera::pixelHeight() const {
    float h = target_ ? float(target_->height()) : float(Input::screenHeight());
    return std::max(1, static_cast<int>(std::lround(h * rect.w)));
}

float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

float Camera::VerticalFieldOfView(float a) const {
    // Written as negated comparisons so that a NaN also falls back to the plain field.
    if (!(minimumAspect > 0) || !(a > 0) || a >= minimumAspect) return fieldOfView;
    // Keeps the horizontal half tangent constant. A 60 degree field with minimumAspect 1 drawn at
    // aspect 0.5 widens to about 98.2 degrees. The cap below stays clear of 180, where the tangent
    // has no finite value.
    float halfTan = std::tan(fieldOfView * 0.5f * math::Deg2Rad) * minimumAspect / a;
    return std::min(170.0f, 2.0f * std::atan(halfTan) * math::Rad2Deg);
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Stamps start at 1, so the first call always computes.
    if (uint64_t stamp = t.changeStamp(); stamp != viewStamp_) {
        // Scale is left out, so a scaled transform does not stretch the view.
        Matrix4 m = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
        view_ = glm::inverse(m);
        viewStamp_ = stamp;
    }
    return view_;
}

Matrix4 Camera::projectionMatrix() const {
    // Camera space is left-handed with z forward, so the LH projections keep +x on the
    // right of the screen.
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(VerticalFieldOfView() * math::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * view;
    float w = std::abs(clip.w) < 1e-9f ? 1e-9f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    // Dividing by the rect recovers the full target size: 640 pixels at rect width 0.5 means 1280.
    float sw = float(pixelWidth()) / rect.z, sh = float(pixelHeight()) / rect.w;
    return {(rect.x + v.x * rect.z) * sw, (rect.y + v.y * rect.w) * sh, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // A point `z` units in front of the camera along its forward axis.
    Matrix4 invProj = glm::inverse(projectionMatrix());
    // Depth 1 is the far plane in this projection's -1..1 range.
    Vector4 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, 1.0f, 1.0f);
    Vector4 farView = invProj * ndc;
    Vector3 dir = Vector3(farView) / farView.w;
    Vector3 viewPoint;
    if (orthographic) {
        viewPoint = Vector3(dir.x, dir.y, viewport.z);
    } else {
        // Scales to depth along the forward axis, not distance along the ray: a far point (100, 0,
        // 1000) at z 10 becomes (1, 0, 10).
        viewPoint = dir * (viewport.z / dir.z);
    }
    Matrix4 camToWorld = glm::inverse(worldToCameraMatrix());
    return Vector3(camToWorld * Vector4(viewPoint, 1.0f));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    float sw = float(pixelWidth()) / rect.z, sh = float(pixelHeight()) / rect.w;
    Vector3 v((screen.x / sw - rect.x) / rect.z, (screen.y / sh - rect.y) / rect.w, screen.z);
    return ViewportToWorldPoint(v);
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
    // Two depths give the direction for both projections; the ray starts on the near plane.
    Vector3 a = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vector3 b = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    float sw = float(pixelWidth()) / rect.z, sh = float(pixelHeight()) / rect.w;
    return ViewportPointToRay({(screen.x / sw - rect.x) / rect.z, (screen.y / sh - rect.y) / rect.w});
}

void Camera::Render() {
    if (auto* rs = gameObject().world().GetModule<RenderSystem>()) rs->RenderCamera(*this);
}

Camera* Camera::main() {
    Camera* best = nullptr;
    // On equal depth the earlier camera in the registry wins.
    for (Camera* c : RenderRegistry::Get().cameras.items())
        if (!c->target_ && (!best || c->depth < best->depth)) best = c;
    return best;
}

}  // namespace engine
