#include "framework/entities/Base.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace vantor::framework {

engine::RectTransform* Base::rect() const { return GetComponent<engine::RectTransform>(); }

Color Base::GetColor() const {
    // UI text and images are both graphics; the camera's background comes after them.
    if (auto* g = GetComponent<engine::Graphic>()) return g->color;
    if (auto* c = GetComponent<engine::Camera>()) return c->backgroundColor;
    if (auto* r = GetComponent<engine::Renderer>(); r && r->sharedMaterial()) return r->sharedMaterial()->color();
    return Color::Black();
}

void Base::SetColor(float r, float g, float b, float a) { SetColor(Color(r, g, b, a)); }

void Base::SetColor(const Color& c) {
    if (auto* g = GetComponent<engine::Graphic>()) g->color = c;
    if (auto* r = GetComponent<engine::Renderer>(); r && r->sharedMaterial()) {
        // Mesh colours keep their own alpha: fading is a separate operation.
        Color old = r->material().color();
        r->material().SetColor(Color(c.r, c.g, c.b, old.a));
    }
    if (auto* cam = GetComponent<engine::Camera>()) cam->backgroundColor = c;
}

float Base::GetFade() const {
    // The same order as SetFade: a group's alpha wins over its own graphic's.
    if (auto* cg = GetComponent<engine::CanvasGroup>()) return cg->alpha;
    if (auto* g = GetComponent<engine::Graphic>()) return g->color.a;
    if (auto* r = GetComponent<engine::Renderer>(); r && r->sharedMaterial()) return r->sharedMaterial()->color().a;
    return 0.0f;
}

void Base::SetFade(float fade) {
    if (auto* cg = GetComponent<engine::CanvasGroup>()) {
        cg->alpha = fade;
        return;
    }
    if (auto* g = GetComponent<engine::Graphic>()) {
        g->color.a = fade;
        return;
    }
    if (auto* r = GetComponent<engine::Renderer>(); r && r->sharedMaterial()) {
        Color c = r->material().color();
        c.a = fade;
        r->material().SetColor(c);
    }
}

Vector3 Base::GetPosition() const {
    if (auto* rt = rect()) return rt->anchoredPosition3D();
    return transform().localPosition();
}

void Base::SetPosition(const Vector3& p) {
    if (auto* rt = rect()) rt->SetAnchoredPosition3D(p);
    else transform().SetLocalPosition(p);
}

void Base::LerpPosition(const Vector3& target, float factor) {
    Vector3 c = GetPosition();
    SetPosition(c + (target - c) * factor);
}

void Base::LerpPosition(const Vector3& target, const Vector3& factor) {
    Vector3 c = GetPosition();
    SetPosition(c + (target - c) * factor);
}

float Base::GetProgress() const {
    auto* img = GetComponent<engine::Image>();
    return img ? img->fillAmount : 0.0f;
}

void Base::SetProgress(float progress) {
    if (auto* img = GetComponent<engine::Image>()) img->fillAmount = engine::math::Clamp01(progress);
}

void Base::LerpRotation(const Vector3& target, float factor) {
    transform().SetLocalRotation(glm::slerp(transform().localRotation(), engine::math::Euler(target), factor));
}

void Base::LerpRotationX(float target, float factor) {
    SetRotationX(GetRotationX() + engine::math::DeltaAngle(GetRotationX(), target) * factor);
}
void Base::LerpRotationY(float target, float factor) {
    SetRotationY(GetRotationY() + engine::math::DeltaAngle(GetRotationY(), target) * factor);
}
void Base::LerpRotationZ(float target, float factor) {
    SetRotationZ(GetRotationZ() + engine::math::DeltaAngle(GetRotationZ(), target) * factor);
}

void Base::LerpScale(const Vector3& target, float factor) {
    Vector3 c = GetScale();
    SetScale(c + (target - c) * factor);
}

}  // namespace vantor::framework
