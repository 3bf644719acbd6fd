/*
 * Builds animations by appending tweens to one open sequence, held in sequence_, while sequences_
 * keeps the handles used for stopping, pausing and speed changes. A typical builder makes a tween
 * from a getter and a setter over a component and passes it to Add, which finds the open sequence
 * through GetSequence. Sequence closes it, so the next builder starts another. Where a component
 * is missing, many builders append an empty interval of the same length, so later parts keep their
 * timing; the rigid body builders throw instead. Setters hold raw pointers or references, so the
 * components must outlive the tweens.
 */
#include "framework/entities/Tweener.hpp"

#include <algorithm>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/RectTransform.hpp"

namespace vantor::framework {

using engine::Tweens::To;

// Survivors keep their creation order, which decides the match GetTween(name) returns first.
void Tweener::Forget() {
    // Finished sequences leave dead handles behind; drop them before adding more.
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const Tween& t) { return !t.IsActive(); }),
                     sequences_.end());
}

// The new sequence becomes the open one and is also listed, so it can still be stopped or paused
// after Sequence lets go of it. Its target is this object, which StopTweens uses to kill by
// target.
Tween Tweener::CreateSequence() {
    Forget();
    sequence_ = engine::Tweens::Sequence();
    sequence_.SetTarget(this);
    sequences_.push_back(sequence_);
    return sequence_;
}

// A sequence that has already run for some time counts as closed even if Sequence was never
// called. A part added in a later frame therefore opens a new sequence instead of joining one in
// motion.
Tween Tweener::GetSequence() {
    if (!sequence_.IsActive() || sequence_.Elapsed() > 0) return CreateSequence();
    return sequence_;
}

// Returns the part, not the sequence, so settings chained on the result affect this tween alone.
// Delay and Finish return the sequence and leave tween_ as it was.
Tween Tweener::Add(Tween t) {
    Tween s = GetSequence();
    s.Append(t);
    tween_ = t;
    return t;
}

// The list is ignored because its parts were appended while the arguments were being evaluated.
// Clearing sequence_ is what closes the sequence; the local handle and the one in sequences_ still
// refer to it. With no parts, an empty sequence is opened and returned.
Tween Tweener::Sequence(std::initializer_list<Tween>) {
    Tween s = GetSequence();
    sequence_ = Tween();
    // The layer number is looked up once, on the first call, and shared by all objects afterwards.
    static const int uiLayer = engine::Layers::NameToLayer("UI");
    if (gameObject().layer() == uiLayer) s.SetUpdate(true);
    return s;
}

void Tweener::DestroySequence(Tween& sequence, bool complete) {
    sequence.Kill(complete);
    Forget();
}

// Kills from the newest sequence to the oldest. Without reset, a sequence carrying the button
// animation's id is spared; with reset, that one goes too, along with tweens aimed at this object
// or its transform.
void Tweener::StopTweens(bool reset, bool complete) {
    static const uint64_t buttonId = engine::TweenId(buttonScaleAnimationTweenName);
    bool had = !sequences_.empty();
    for (size_t i = sequences_.size(); i-- > 0;) {
        Tween& t = sequences_[i];
        if (!reset && t.id() == buttonId) continue;  // left running, but forgotten below
        t.Kill(complete);
    }
    // The search by target is skipped when the list was empty on entry.
    if (reset && had) {
        engine::Tweens::KillTarget(this);
        engine::Tweens::KillTarget(&transform());
    }
    // After this, name lookups and pause or speed calls no longer reach a spared button sequence.
    sequences_.clear();
    sequence_ = Tween();
}

void Tweener::PauseTweens() {
    for (auto& t : sequences_) t.Pause();
}
void Tweener::ResumeTweens() {
    for (auto& t : sequences_) t.Play();
}

// Stops all sequences with this name, not just the first. Dead handles are dropped after the loop,
// since erasing inside it would upset the iteration.
void Tweener::StopTween(std::string_view name, bool complete) {
    uint64_t id = engine::TweenId(name);
    for (auto& t : sequences_)
        if (t.id() == id) t.Kill(complete);
    Forget();
}

Tween Tweener::GetTween(std::string_view name) {
    uint64_t id = engine::TweenId(name);
    for (auto& t : sequences_)
        if (t.id() == id && t.IsPlaying()) return t;
    return Tween();
}

// Applies to all matches, playing or paused, whereas GetTween wants one that is playing.
void Tweener::SetTweenSpeed(std::string_view name, float speed) {
    uint64_t id = engine::TweenId(name);
    for (auto& t : sequences_)
        if (t.id() == id) t.SetTimeScale(speed);
}
void Tweener::SetTweensSpeed(float speed) {
    for (auto& t : sequences_) t.SetTimeScale(speed);
}

Tween Tweener::Delay(float time) {
    Tween s = GetSequence();
    s.AppendInterval(time);
    return s;
}
Tween Tweener::Delay(float time, std::function<void()> cb) {
    Tween s = GetSequence();
    s.AppendInterval(time).AppendCallback(std::move(cb));
    return s;
}
// The bool only selects this overload. The length is drawn once, while building, so a looping
// sequence repeats the same delay.
Tween Tweener::Delay(float min, float max, bool) { return Delay(engine::Random::Global().Range(min, max)); }
Tween Tweener::Finish(std::function<void()> cb) {
    Tween s = GetSequence();
    s.AppendCallback(std::move(cb));
    return s;
}
// This and the Kill, Loops and Name calls below act on the whole open sequence, wherever they
// stand in the braced list.
Tween Tweener::Complete(std::function<void()> cb) { return GetSequence().OnComplete(std::move(cb)); }
Tween Tweener::Kill(std::function<void()> cb) { return GetSequence().OnKill(std::move(cb)); }
Tween Tweener::Loops() { return GetSequence().SetLoops(-1); }
Tween Tweener::Loops(int count, engine::LoopType type) { return GetSequence().SetLoops(count, type); }
Tween Tweener::Loops(engine::LoopType type) { return GetSequence().SetLoops(-1, type); }
// The id lands on the sequence, which is what StopTween, GetTween and SetTweenSpeed compare; parts
// inside it are not searched.
Tween Tweener::Name(std::string_view name) { return GetSequence().SetId(name); }

// UI objects move by anchored position, so the target is in anchor space there and in the parent's
// local space otherwise.
Tween Tweener::Move(float time, const Vector3& to) {
    if (auto* rt = rect())
        return Add(To([rt] { return rt->anchoredPosition3D(); }, [rt](const Vector3& v) { rt->SetAnchoredPosition3D(v); },
                      to, time));
    return Add(engine::Tweens::LocalMove(transform(), to, time));
}

// On a UI object the offset applies to the anchored position and `local` has no effect: from x =
// 100, a `by` of 50 ends at 150.
Tween Tweener::MoveBy(float time, const Vector3& by, bool local) {
    if (auto* rt = rect())
        return Add(To([rt] { return rt->anchoredPosition3D(); }, [rt](const Vector3& v) { rt->SetAnchoredPosition3D(v); },
                      by, time)
                       .SetRelative());
    return Add(engine::Tweens::MoveBy(transform(), by, time, local));
}

Tween Tweener::Rotate(float time, const Vector3& euler, bool localRotate) {
    return Add(localRotate ? engine::Tweens::LocalRotate(transform(), euler, time)
                           : engine::Tweens::Rotate(transform(), euler, time));
}
Tween Tweener::Rotate(float time, const Quaternion& q) { return Add(engine::Tweens::LocalRotate(transform(), q, time)); }
Tween Tweener::RotateBy(float time, const Vector3& euler) {
    return Add(engine::Tweens::LocalRotateBy(transform(), euler, time));
}
Tween Tweener::Scale(float time, const Vector3& to) { return Add(engine::Tweens::Scale(transform(), to, time)); }
Tween Tweener::ScaleBy(float time, const Vector3& by) { return Add(engine::Tweens::ScaleBy(transform(), by, time)); }
Tween Tweener::BlendableScaleBy(float time, const Vector3& by) {
    return Add(engine::Tweens::BlendableScaleBy(transform(), by, time));
}
// One strength shakes x and y equally and leaves z still, keeping the object in its plane.
Tween Tweener::Shake(float time, float strength, int vibrato, float randomness, bool fade) {
    return Shake(time, Vector3(strength, strength, 0), vibrato, randomness, fade);
}
Tween Tweener::Shake(float time, const Vector3& strength, int vibrato, float randomness, bool fade) {
    return Add(engine::Tweens::ShakePosition(transform(), time, strength, vibrato, randomness, fade));
}

Tween Tweener::Fade(float time, float fade) {
    // Read and written on the one component SetFade writes, so the tween starts from
    // the alpha it changes.
    return Add(To([this] { return GetFade(); }, [this](float v) { SetFade(v); }, fade, time));
}
// Begins at `start` whatever the current alpha is, unlike the overload above.
Tween Tweener::Fade(float time, float start, float finish) {
    return Add(engine::Tweens::Value(start, finish, time, [this](float v) { SetFade(v); }));
}
Tween Tweener::Fade(engine::CanvasGroup& g, float time, float fade) {
    return Add(To([&g] { return g.alpha; }, [&g](float v) { g.alpha = v; }, fade, time));
}
Tween Tweener::Fade(engine::Graphic& g, float time, float fade) {
    return Add(To([&g] { return g.color.a; }, [&g](float v) { g.color.a = v; }, fade, time));
}
Tween Tweener::Fade(engine::Renderer& r, float time, float fade) {
    // Without a material there is no alpha to read, so the fade becomes a plain wait.
    if (!r.sharedMaterial()) return Add(engine::Tweens::Interval(time));
    return Add(To([this, &r] { return GetFade(r); }, [this, &r](float v) { SetFade(r, v); }, fade, time));
}
Tween Tweener::Fade(engine::LineRenderer& line, float time, float start, float finish) {
    return Add(engine::Tweens::Value(start, finish, time, [&line](float v) {
        line.startColor.a = v;
        line.endColor.a = v;
    }));
}

// The first match wins, so an object with both a camera and a graphic changes only the camera
// background. A renderer without a material is passed over rather than ending the search. The
// general Renderer check comes last, to catch kinds other than the mesh and line renderers tested
// earlier.
Tween Tweener::Color(float time, const engine::Color& c) {
    if (auto* cam = GetComponent<engine::Camera>()) return Color(*cam, time, c);
    if (auto* r = GetComponent<engine::MeshRenderer>(); r && r->sharedMaterial()) return Color(*r, time, c);
    if (auto* g = GetComponent<engine::Graphic>()) return Color(*g, time, c);
    if (auto* line = GetComponent<engine::LineRenderer>()) return Color(*line, time, c);
    if (auto* r = GetComponent<engine::Renderer>(); r && r->sharedMaterial()) return Color(*r, time, c);
    return Add(engine::Tweens::Interval(time));
}
Tween Tweener::Color(engine::Camera& cam, float time, const engine::Color& c) {
    return Add(To([&cam] { return cam.backgroundColor; }, [&cam](const engine::Color& v) { cam.backgroundColor = v; }, c,
                  time));
}
Tween Tweener::Color(engine::Material& m, float time, const engine::Color& c) {
    return Add(To([&m] { return m.color(); }, [&m](const engine::Color& v) { m.SetColor(v); }, c, time));
}
Tween Tweener::Color(engine::Renderer& r, float time, const engine::Color& c) {
    if (!r.sharedMaterial()) return Add(engine::Tweens::Interval(time));
    // The object's own copy of the material, so the shared one is left alone.
    return Color(r.material(), time, c);
}
Tween Tweener::Color(engine::Graphic& g, float time, const engine::Color& c) {
    return Add(To([&g] { return g.color; }, [&g](const engine::Color& v) { g.color = v; }, c, time));
}
Tween Tweener::Color(engine::LineRenderer& line, float time, const engine::Color& c) {
    // Only the start colour is read, but both ends are written, so a gradient line takes on a
    // single colour from the first step.
    return Add(To([&line] { return line.startColor; },
                  [&line](const engine::Color& v) {
                      line.startColor = v;
                      line.endColor = v;
                  },
                  c, time));
}
Tween Tweener::SharedColor(float time, const engine::Color& c) {
    auto* r = GetComponent<engine::Renderer>();
    // With no material to share, the ordinary colour search runs, which can still find a camera,
    // graphic or line.
    if (!r || !r->sharedMaterial()) return Color(time, c);
    engine::Material* m = r->sharedMaterial().get();
    return Add(To([m] { return m->color(); }, [m](const engine::Color& v) { m->SetColor(v); }, c, time));
}
Tween Tweener::Progress(float time, float value) {
    return Add(To([this] { return GetProgress(); }, [this](float v) { SetProgress(v); }, value, time));
}
// The size is carried in a Vector3 with z at 0 and cut back to two components on writing.
Tween Tweener::Size(float time, float x, float y) {
    auto* rt = rect();
    if (!rt) return Add(engine::Tweens::Interval(time));
    return Add(To([rt] { return Vector3(rt->sizeDelta(), 0); }, [rt](const Vector3& v) { rt->SetSizeDelta(Vector2(v)); },
                  Vector3(x, y, 0), time));
}
Tween Tweener::Field(float time, float value) {
    auto* cam = gameObject().GetComponentInChildren<engine::Camera>(true);
    if (!cam) return Add(engine::Tweens::Interval(time));
    return Add(To([cam] { return cam->fieldOfView; }, [cam](float v) { cam->fieldOfView = v; }, value, time));
}

namespace {
// Tweens one component of one corner offset; axis 0 is x and 1 is y. The setter rereads the offset
// at each step and replaces only its own axis, so an X and a Y tween can run together. With
// offsetMax at (5, 7), OffsetMaxX to 20 ends at (20, 7).
Tween Edge(engine::RectTransform* rt, float time, float value, bool max, int axis) {
    if (!rt) return engine::Tweens::Interval(time);
    auto get = [rt, max, axis] { return (max ? rt->offsetMax() : rt->offsetMin())[axis]; };
    auto set = [rt, max, axis](float v) {
        Vector2 o = max ? rt->offsetMax() : rt->offsetMin();
        o[axis] = v;
        if (max) rt->SetOffsetMax(o);
        else
            rt->SetOffsetMin(o);
    };
    return To(get, set, value, time);
}
}  // namespace

Tween Tweener::OffsetMaxX(float time, float v) { return Add(Edge(rect(), time, v, true, 0)); }
Tween Tweener::OffsetMaxY(float time, float v) { return Add(Edge(rect(), time, v, true, 1)); }
Tween Tweener::OffsetMinX(float time, float v) { return Add(Edge(rect(), time, v, false, 0)); }
Tween Tweener::OffsetMinY(float time, float v) { return Add(Edge(rect(), time, v, false, 1)); }

Tween Tweener::Value(float time, float start, float finish, std::function<void(float)> setter) {
    return Add(engine::Tweens::Value(start, finish, time, std::move(setter)));
}

Tween Tweener::Pitch(float time, float pitch) {
    auto* s = GetComponent<engine::AudioSource>();
    return s ? Pitch(*s, time, pitch) : Add(engine::Tweens::Interval(time));
}
Tween Tweener::Pitch(engine::AudioSource& s, float time, float pitch) {
    return Add(To([&s] { return s.pitch; }, [&s](float v) { s.pitch = v; }, pitch, time));
}
Tween Tweener::Volume(float time, float volume) {
    auto* s = GetComponent<engine::AudioSource>();
    return s ? Volume(*s, time, volume) : Add(engine::Tweens::Interval(time));
}
Tween Tweener::Volume(engine::AudioSource& s, float time, float volume) {
    return Add(To([&s] { return s.volume; }, [&s](float v) { s.volume = v; }, volume, time));
}

namespace {
// Throws while the animation is being built, before the tween is added, and names the object so
// the faulty setup can be found.
engine::Rigidbody& RequireBody(const engine::GameObject& go) {
    auto* b = go.GetComponent<engine::Rigidbody>();
    if (!b) throw std::runtime_error("Rigidbody tween on " + go.name() + ", which has no rigid body");
    return *b;
}
}  // namespace

// Axes not selected are taken from the body's present position at each step, so other motion on
// them carries on; the zeros that RBMoveX and its siblings pass there are never applied. With
// snapping, RBMoveX towards 4.6 passes 3.4 as 3 and finishes at 5.
Tween Tweener::RBMoveAxes(const Vector3& to, const glm::bvec3& axes, float duration, bool snapping) {
    engine::Rigidbody& b = RequireBody(gameObject());
    auto get = [&b] { return b.position(); };
    auto set = [&b, axes, snapping](const Vector3& v) {
        Vector3 p = b.position();
        for (int i = 0; i < 3; ++i)
            if (axes[i]) p[i] = snapping ? std::round(v[i]) : v[i];
        b.MovePosition(p);
    };
    return Add(To(get, set, to, duration));
}
Tween Tweener::RBMove(const Vector3& to, float duration, bool snapping) {
    return RBMoveAxes(to, glm::bvec3(true), duration, snapping);
}
Tween Tweener::RBMoveX(float to, float duration, bool snapping) {
    return RBMoveAxes(Vector3(to, 0, 0), glm::bvec3(true, false, false), duration, snapping);
}
Tween Tweener::RBMoveY(float to, float duration, bool snapping) {
    return RBMoveAxes(Vector3(0, to, 0), glm::bvec3(false, true, false), duration, snapping);
}
Tween Tweener::RBMoveZ(float to, float duration, bool snapping) {
    return RBMoveAxes(Vector3(0, 0, to), glm::bvec3(false, false, true), duration, snapping);
}
Tween Tweener::RBRotate(const Vector3& euler, float duration) {
    engine::Rigidbody& b = RequireBody(gameObject());
    // Eased in Euler angles from where the body stands now.
    auto from = std::make_shared<Vector3>(0.0f);
    // Held through shared pointers so that copies of the setter agree on one starting pose.
    auto started = std::make_shared<bool>(false);
    Tween t = engine::Tweens::Value(0.0f, 1.0f, duration, [&b, euler, from, started](float k) {
        // The start is read on the first step, not while building, because earlier parts of the
        // sequence may turn the body first. Later steps, including repeats, keep that start.
        if (!*started) {
            *from = engine::math::EulerAngles(b.rotation());
            *started = true;
        }
        Vector3 e;
        // Each axis turns the short way round: from 350 to 10 the difference is +20, so halfway (k
        // = 0.5) gives 360 rather than 180.
        for (int i = 0; i < 3; ++i) e[i] = (*from)[i] + engine::math::DeltaAngle((*from)[i], euler[i]) * k;
        b.MoveRotation(engine::math::Euler(e));
    });
    return Add(t);
}

}  // namespace vantor::framework
