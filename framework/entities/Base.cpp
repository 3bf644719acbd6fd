/*
 * Gives colour, fade, flip, position, progress, rotation and scale one interface over whichever
 * component the object carries. Each call looks the component up again, so components may be added
 * or removed between calls. Colour is written to several components, while a fade goes to the
 * single one picked by fadeTarget. The Lerp methods take one step from the current value and keep
 * no state, so a caller repeats them to reach a target.
 */
#include "framework/entities/Base.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace vantor::framework {

engine::RectTransform* Base::rect() const { return GetComponent<engine::RectTransform>(); }

Color Base::GetColor() const {
    // UI text, then the camera's background, then a UI image, then the mesh material.
    if (auto* t = GetComponent<engine::Text>()) return t->color;
    if (auto* c = GetComponent<engine::Camera>()) return c->backgroundColor;
    if (auto* g = GetComponent<engine::Graphic>()) return g->color;
    // A renderer without a material is passed over, and the result is then black.
    if (auto* r = GetComponent<engine::Renderer>(); r && r->sharedMaterial()) return r->sharedMaterial()->color();
    return Color::Black();
}

void Base::SetColor(float r, float g, float b, float a) { SetColor(Color(r, g, b, a)); }

// The checks are independent, with no else, so an object with both a graphic and a camera gets
// both coloured, though GetColor reads back only one.
void Base::SetColor(const Color& c) {
    if (auto* g = GetComponent<engine::Graphic>()) SetColor(*g, c);
    if (auto* r = GetComponent<engine::Renderer>()) SetColor(*r, c);
    if (auto* cam = GetComponent<engine::Camera>()) SetColor(*cam, c);
}

void Base::SetColor(engine::Camera& camera, const Color& c) { camera.backgroundColor = c; }
void Base::SetColor(engine::Graphic& graphic, const Color& c) { graphic.color = c; }
void Base::SetColor(engine::Renderer& renderer, const Color& c) {
    if (!renderer.sharedMaterial()) return;
    // Mesh colours keep their own alpha: fading is a separate operation.
    Color old = renderer.material().color();
    // With an old alpha of 0.4, setting (1, 0, 0, 1) stores (1, 0, 0, 0.4).
    renderer.material().SetColor(Color(c.r, c.g, c.b, old.a));
}

Base::FadeTarget Base::fadeTarget() const {
    // One order for reading and writing, so a fade tween starts from the alpha it changes:
    // a canvas group wins over the graphics it groups.
    if (auto* cg = GetComponent<engine::CanvasGroup>()) return {cg, nullptr, nullptr};
    if (auto* img = GetComponent<engine::Image>()) return {nullptr, img, nullptr};
    // A renderer counts only if it has a material; otherwise the search goes on to the remaining
    // graphics, such as text.
    if (auto* r = GetComponent<engine::Renderer>(); r && r->sharedMaterial()) return {nullptr, nullptr, r};
    if (auto* g = GetComponent<engine::Graphic>()) return {nullptr, g, nullptr};
    return {};
}

// The 0 returned when nothing can fade looks the same as a fully transparent object.
float Base::GetFade() const {
    FadeTarget t = fadeTarget();
    if (t.group) return GetFade(*t.group);
    if (t.graphic) return GetFade(*t.graphic);
    if (t.renderer) return GetFade(*t.renderer);
    return 0.0f;
}

// Writes one component and passes the value on unclamped. With a canvas group present, the image's
// own alpha stays as it was. Without a target the call does nothing.
void Base::SetFade(float fade) {
    FadeTarget t = fadeTarget();
    if (t.group) SetFade(*t.group, fade);
    else if (t.graphic)
        SetFade(*t.graphic, fade);
    else if (t.renderer)
        SetFade(*t.renderer, fade);
}

float Base::GetFade(const engine::CanvasGroup& group) const { return group.alpha; }
float Base::GetFade(const engine::Graphic& graphic) const { return graphic.color.a; }
float Base::GetFade(const engine::Renderer& renderer) const {
    return renderer.sharedMaterial() ? renderer.sharedMaterial()->color().a : 0.0f;
}
void Base::SetFade(engine::CanvasGroup& group, float fade) { group.alpha = fade; }
void Base::SetFade(engine::Graphic& graphic, float fade) { graphic.color.a = fade; }
// Counterpart of the renderer's SetColor: here red, green and blue are kept and only the alpha
// changes.
void Base::SetFade(engine::Renderer& renderer, float fade) {
    if (!renderer.sharedMaterial()) return;
    Color c = renderer.material().color();
    c.a = fade;
    renderer.material().SetColor(c);
}

// The image's value wins over flipX_, so a flip made directly on the image is seen here.
bool Base::GetFlipX() const {
    auto* img = GetComponent<engine::Image>();
    return img ? img->flipX : flipX_;
}
bool Base::GetFlipY() const {
    auto* img = GetComponent<engine::Image>();
    return img ? img->flipY : flipY_;
}
void Base::SetFlipX(bool f) {
    // Stored even when there is an image, so the value can still be read back if the image goes
    // away.
    flipX_ = f;
    if (auto* img = GetComponent<engine::Image>()) img->flipX = f;
}
void Base::SetFlipY(bool f) {
    flipY_ = f;
    if (auto* img = GetComponent<engine::Image>()) img->flipY = f;
}

Vector3 Base::GetPosition() const {
    if (auto* rt = rect()) return rt->anchoredPosition3D();
    return transform().localPosition();
}

void Base::SetPosition(const Vector3& p) {
    if (auto* rt = rect()) rt->SetAnchoredPosition3D(p);
    else
        transform().SetLocalPosition(p);
}

void Base::LerpPosition(const Vector3& target, float factor) {
    Vector3 c = GetPosition();
    SetPosition(c + (target - c) * factor);
}

// Each axis has its own factor: (1, 0, 0) reaches the target in x and leaves y and z alone.
void Base::LerpPosition(const Vector3& target, const Vector3& factor) {
    Vector3 c = GetPosition();
    SetPosition(c + (target - c) * factor);
}

float Base::GetProgress() const {
    auto* img = GetComponent<engine::Image>();
    return img ? img->fillAmount : 0.0f;
}

void Base::SetProgress(float progress) {
    // Clamped to 0..1, so 1.3 is stored as 1.
    if (auto* img = GetComponent<engine::Image>()) img->fillAmount = engine::math::Clamp01(progress);
}

void Base::LerpRotation(const Vector3& target, float factor) {
    // The target is given as Euler angles, but blending is done on quaternions, so the three
    // angles turn together as one rotation.
    transform().SetLocalRotation(glm::slerp(transform().localRotation(), engine::math::Euler(target), factor));
}

// The step is a share of DeltaAngle, not of a plain subtraction, since angles wrap around.
// SetRotationX then writes all three Euler angles back, with y and z as just read.
void Base::LerpRotationX(float target, float factor) {
    SetRotationX(GetRotationX() + engine::math::DeltaAngle(GetRotationX(), target) * factor);
}
void Base::LerpRotationY(float target, float factor) {
    SetRotationY(GetRotationY() + engine::math::DeltaAngle(GetRotationY(), target) * factor);
}
void Base::LerpRotationZ(float target, float factor) {
    SetRotationZ(GetRotationZ() + engine::math::DeltaAngle(GetRotationZ(), target) * factor);
}

// Repeated calls cover a share of what remains: from 1 towards 2 with a factor of 0.5 gives 1.5,
// then 1.75.
void Base::LerpScale(const Vector3& target, float factor) {
    Vector3 c = GetScale();
    SetScale(c + (target - c) * factor);
}

}  // namespace vantor::framework
