#pragma once
// Animations built as named sequences on the object. Every builder appends one tween
// to the open sequence (opening one when none is), and Sequence({...}) closes it:
//
//     Sequence({Move(0.3f, target), Delay(0.2f), Finish([this] { Destroy(); })});
//
// The braces matter: C++ evaluates a braced list left to right, which is the order the
// parts were appended in. Sequences of objects on the "UI" layer run on unscaled time.
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/tween/Tween.hpp"
#include "framework/entities/Base.hpp"

namespace engine {
class AudioSource;
class LineRenderer;
class Material;
}

namespace vantor::framework {

using engine::Tween;

class Tweener : public Base {
public:
    static constexpr std::string_view buttonScaleAnimationTweenName = "button.animation";

    // Made with room for a few sequences: a pooled copy's first animation mid-race
    // would otherwise be its first allocation.
    Tweener() { sequences_.reserve(4); }
    // Room for this many sequences running at once.
    void ReserveSequences(size_t count) { sequences_.reserve(count); }

    // Sequence management.
    Tween CreateSequence();
    Tween GetSequence();
    Tween Sequence(std::initializer_list<Tween> parts = {});
    void Spawn(std::initializer_list<Tween>) {}
    void DestroySequence(Tween& sequence, bool complete);
    void PauseSequence(Tween& sequence) { sequence.Pause(); }
    void ResumeSequence(Tween& sequence) { sequence.Play(); }
    void StopTweens(bool reset, bool complete);
    void PauseTweens();
    void ResumeTweens();
    void StopTween(std::string_view name, bool complete);
    // The first sequence with that name that is still playing, or an empty handle.
    Tween GetTween(std::string_view name);
    const std::vector<Tween>& GetTweens() const { return sequences_; }
    void SetTween(Tween t) { tween_ = t; }
    Tween GetTween() const { return tween_; }
    void SetTweenSpeed(std::string_view name, float speed);
    void SetTweensSpeed(float speed);

    // Timeline parts.
    Tween Delay(float time);
    Tween Delay(float time, std::function<void()> callback);
    Tween Delay(float min, float max, bool random);
    Tween Finish(std::function<void()> callback);
    Tween Complete(std::function<void()> callback);
    Tween Kill(std::function<void()> callback);
    Tween Loops();
    Tween Loops(int count, engine::LoopType type);
    Tween Loops(engine::LoopType type);
    Tween Name(std::string_view name);

    // Tweens on this object's components.
    Tween Move(float time, const Vector3& to);
    Tween Move(float time, float x, float y, float z) { return Move(time, Vector3(x, y, z)); }
    Tween MoveBy(float time, const Vector3& by, bool local);
    Tween MoveBy(float time, float x, float y, float z, bool local) { return MoveBy(time, Vector3(x, y, z), local); }
    Tween MoveBy(float time, float x, float y, bool local) { return MoveBy(time, Vector3(x, y, 0), local); }
    Tween Rotate(float time, const Vector3& euler, bool localRotate = true);
    Tween Rotate(float time, float x, float y, float z, bool localRotate = true) { return Rotate(time, Vector3(x, y, z), localRotate); }
    Tween Rotate(float time, const Quaternion& q);
    Tween Rotate(float time, float zRotation) { return Rotate(time, Vector3(0, 0, zRotation)); }
    Tween RotateBy(float time, const Vector3& euler);
    Tween RotateBy(float time, float x, float y, float z) { return RotateBy(time, Vector3(x, y, z)); }
    Tween RotateBy(float time, float zRotation) { return RotateBy(time, Vector3(0, 0, zRotation)); }
    Tween Scale(float time, const Vector3& to);
    Tween Scale(float time, float x, float y, float z) { return Scale(time, Vector3(x, y, z)); }
    Tween Scale(float time, float uniform) { return Scale(time, Vector3(uniform)); }
    Tween ScaleBy(float time, const Vector3& by);
    Tween ScaleBy(float time, float uniform) { return ScaleBy(time, Vector3(uniform)); }
    // Adds its change to the scale each step, so several run at once without
    // overwriting each other.
    Tween BlendableScaleBy(float time, const Vector3& by);
    Tween Shake(float time, float strength, int vibrato = 10, float randomness = 90, bool fade = true);
    Tween Shake(float time, const Vector3& strength, int vibrato = 10, float randomness = 90, bool fade = true);
    Tween Fade(float time, float fade);
    Tween Fade(float time, float start, float finish);
    Tween Fade(engine::CanvasGroup& group, float time, float fade);
    Tween Fade(engine::Graphic& graphic, float time, float fade);
    Tween Fade(engine::Renderer& renderer, float time, float fade);
    Tween Fade(engine::LineRenderer& line, float time, float start, float finish);
    // The first of camera background, mesh material, UI graphic, line renderer.
    Tween Color(float time, const engine::Color& c);
    Tween Color(engine::Camera& camera, float time, const engine::Color& c);
    Tween Color(engine::Material& material, float time, const engine::Color& c);
    Tween Color(engine::Renderer& renderer, float time, const engine::Color& c);
    Tween Color(engine::Graphic& graphic, float time, const engine::Color& c);
    Tween Color(engine::LineRenderer& line, float time, const engine::Color& c);
    Tween Color(float time, float r, float g, float b, float a) { return Color(time, engine::Color(r, g, b, a)); }
    // The shared material's colour: every object using the material changes.
    Tween SharedColor(float time, const engine::Color& c);
    Tween Progress(float time, float value);
    Tween Size(float time, float x, float y);
    Tween Field(float time, float value);
    Tween OffsetMaxX(float time, float value);
    Tween OffsetMaxY(float time, float value);
    Tween OffsetMinX(float time, float value);
    Tween OffsetMinY(float time, float value);
    Tween Value(float time, float start, float finish, std::function<void(float)> setter);
    // The audio source on the object (or the one given).
    Tween Pitch(float time, float pitch);
    Tween Pitch(engine::AudioSource& source, float time, float pitch);
    Tween Volume(float time, float volume);
    Tween Volume(engine::AudioSource& source, float time, float volume);
    // The rigid body's pose through MovePosition / MoveRotation, so a kinematic body
    // pushes what it meets on the way. Snapping rounds every step to whole units.
    Tween RBMove(const Vector3& to, float duration, bool snapping = false);
    Tween RBMoveX(float to, float duration, bool snapping = false);
    Tween RBMoveY(float to, float duration, bool snapping = false);
    Tween RBMoveZ(float to, float duration, bool snapping = false);
    Tween RBRotate(const Vector3& euler, float duration);

protected:
    // Appends to the open sequence and remembers the tween.
    Tween Add(Tween t);

private:
    Tween RBMoveAxes(const Vector3& to, const glm::bvec3& axes, float duration, bool snapping);
    void Forget();
    std::vector<Tween> sequences_;
    Tween tween_;
    Tween sequence_;
};

}  // namespace vantor::framework
