#pragma once
// framework/entities: the scene-node chain every game object derives from.
// Base gives transform, colour and fade access that works whatever visual component
// the object carries: a UI rectangle's anchored position instead of the local position,
// a UI graphic's colour or a mesh renderer's "_BaseColor", a canvas group's alpha.
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"

namespace engine {
class Camera;
class CanvasGroup;
class Graphic;
class RectTransform;
class Renderer;
}

namespace vantor::framework {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

class Base : public engine::Behaviour {
public:
    // Colour: applied to every visual component present; read from the first.
    virtual Color GetColor() const;
    virtual void SetColor(float r, float g, float b, float a);
    virtual void SetColor(const Color& c);
    // Per component: a camera's background, a UI graphic (image or text), a mesh
    // material's "_BaseColor" (its alpha kept).
    void SetColor(engine::Camera& camera, const Color& c);
    void SetColor(engine::Graphic& graphic, const Color& c);
    void SetColor(engine::Renderer& renderer, const Color& c);
    // Fade: the alpha of one component, the first of canvas group, UI image, mesh
    // material, UI text; read from the same component it is written to.
    virtual float GetFade() const;
    virtual void SetFade(float fade);
    float GetFade(const engine::CanvasGroup& group) const;
    float GetFade(const engine::Graphic& graphic) const;
    float GetFade(const engine::Renderer& renderer) const;
    void SetFade(engine::CanvasGroup& group, float fade);
    void SetFade(engine::Graphic& graphic, float fade);
    void SetFade(engine::Renderer& renderer, float fade);
    // Editor-only in the original tooling; nothing to do in the game.
    virtual void ShowInHierarchy() {}
    virtual void HideInHierarchy() {}

    // Position: a UI rectangle's anchored position if there is one, else local.
    virtual Vector3 GetPosition() const;
    float GetPositionX() const { return GetPosition().x; }
    float GetPositionY() const { return GetPosition().y; }
    float GetPositionZ() const { return GetPosition().z; }
    virtual void SetPosition(const Vector3& p);
    void SetPosition(float x, float y, float z) { SetPosition(Vector3(x, y, z)); }
    void SetPosition(float x, float y) { SetPosition(Vector3(x, y, GetPositionZ())); }
    void SetPosition(const Vector2& p) { SetPosition(p.x, p.y); }
    void SetPositionX(float x) {
        auto p = GetPosition();
        p.x = x;
        SetPosition(p);
    }
    void SetPositionY(float y) {
        auto p = GetPosition();
        p.y = y;
        SetPosition(p);
    }
    void SetPositionZ(float z) {
        auto p = GetPosition();
        p.z = z;
        SetPosition(p);
    }
    void LerpPosition(const Vector3& target, float factor);
    void LerpPosition(const Vector3& target, const Vector3& factor);
    void LerpPositionX(float target, float factor) { SetPositionX(engine::math::LerpUnclamped(GetPositionX(), target, factor)); }
    void LerpPositionY(float target, float factor) { SetPositionY(engine::math::LerpUnclamped(GetPositionY(), target, factor)); }
    void LerpPositionZ(float target, float factor) { SetPositionZ(engine::math::LerpUnclamped(GetPositionZ(), target, factor)); }

    // Fill amount of the UI image (0 when there is none).
    virtual float GetProgress() const;
    virtual void SetProgress(float progress);

    // Rotation: local Euler angles in degrees.
    Vector3 GetRotation() const { return transform().localEulerAngles(); }
    float GetRotationX() const { return GetRotation().x; }
    float GetRotationY() const { return GetRotation().y; }
    float GetRotationZ() const { return GetRotation().z; }
    void SetRotation(const Vector3& e) { transform().SetLocalEulerAngles(e); }
    void SetRotation(const Quaternion& q) { transform().SetLocalRotation(q); }
    void SetRotation(float x, float y, float z) { SetRotation(Vector3(x, y, z)); }
    void SetRotation(float z) { SetRotation(Vector3(0, 0, z)); }
    void SetRotationX(float x) {
        auto e = GetRotation();
        e.x = x;
        SetRotation(e);
    }
    void SetRotationY(float y) {
        auto e = GetRotation();
        e.y = y;
        SetRotation(e);
    }
    void SetRotationZ(float z) {
        auto e = GetRotation();
        e.z = z;
        SetRotation(e);
    }
    void LerpRotation(const Vector3& target, float factor);
    void LerpRotationX(float target, float factor);
    void LerpRotationY(float target, float factor);
    void LerpRotationZ(float target, float factor);

    // Scale: local.
    Vector3 GetScale() const { return transform().localScale(); }
    float GetScaleX() const { return GetScale().x; }
    float GetScaleY() const { return GetScale().y; }
    float GetScaleZ() const { return GetScale().z; }
    void SetScale(float s) { SetScale(Vector3(s)); }
    void SetScale(float x, float y, float z) { SetScale(Vector3(x, y, z)); }
    void SetScale(const Vector3& s) { transform().SetLocalScale(s); }
    void SetScaleX(float x) {
        auto s = GetScale();
        s.x = x;
        SetScale(s);
    }
    void SetScaleY(float y) {
        auto s = GetScale();
        s.y = y;
        SetScale(s);
    }
    void SetScaleZ(float z) {
        auto s = GetScale();
        s.z = z;
        SetScale(s);
    }
    void LerpScale(const Vector3& target, float factor);
    void LerpScaleX(float target, float factor) { SetScaleX(engine::math::LerpUnclamped(GetScaleX(), target, factor)); }
    void LerpScaleY(float target, float factor) { SetScaleY(engine::math::LerpUnclamped(GetScaleY(), target, factor)); }
    void LerpScaleZ(float target, float factor) { SetScaleZ(engine::math::LerpUnclamped(GetScaleZ(), target, factor)); }

    // Flips of the object's sprite: the UI image's mirroring when it has one (the
    // value is kept for objects without, so code can read it back).
    bool GetFlipX() const;
    bool GetFlipY() const;
    void SetFlipX(bool f);
    void SetFlipY(bool f);

protected:
    engine::RectTransform* rect() const;
    // The component fades read and write; at most one is set.
    struct FadeTarget {
        engine::CanvasGroup* group = nullptr;
        engine::Graphic* graphic = nullptr;
        engine::Renderer* renderer = nullptr;
    };
    FadeTarget fadeTarget() const;

private:
    bool flipX_ = false, flipY_ = false;
};

}  // namespace vantor::framework
