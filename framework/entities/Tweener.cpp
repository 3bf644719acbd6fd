#include "framework/entities/Tweener.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/RectTransform.hpp"

namespace vantor::framework {

using engine::Tweens::To;

void Tweener::Forget() {
    // Finished sequences leave dead handles behind; drop them before adding more.
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const Tween& t) { return !t.IsActive(); }),
                     sequences_.end());
}

Tween Tweener::CreateSequence() {
    Forget();
    sequence_ = engine::Tweens::Sequence();
    sequence_.SetTarget(this);
    sequences_.push_back(sequence_);
    return sequence_;
}

Tween Tweener::GetSequence() {
    if (!sequence_.IsActive() || sequence_.Elapsed() > 0) return CreateSequence();
    return sequence_;
}

Tween Tweener::Add(Tween t) {
    Tween s = GetSequence();
    s.Append(t);
    tween_ = t;
    return t;
}

Tween Tweener::Sequence(std::initializer_list<Tween>) {
    Tween s = GetSequence();
    sequence_ = Tween();
    static const int uiLayer = engine::Layers::NameToLayer("UI");
    if (gameObject().layer() == uiLayer) s.SetUpdate(true);
    return s;
}

void Tweener::DestroySequence(Tween& sequence, bool complete) {
    sequence.Kill(complete);
    Forget();
}

void Tweener::StopTweens(bool reset, bool complete) {
    static const uint64_t buttonId = engine::TweenId(buttonScaleAnimationTweenName);
    bool had = !sequences_.empty();
    for (size_t i = sequences_.size(); i-- > 0;) {
        Tween& t = sequences_[i];
        if (!reset && t.id() == buttonId) continue;  // left running, but forgotten below
        t.Kill(complete);
    }
    if (reset && had) {
        engine::Tweens::KillTarget(this);
        engine::Tweens::KillTarget(&transform());
    }
    sequences_.clear();
    sequence_ = Tween();
}

void Tweener::PauseTweens() {
    for (auto& t : sequences_) t.Pause();
}
void Tweener::ResumeTweens() {
    for (auto& t : sequences_) t.Play();
}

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
Tween Tweener::Delay(float min, float max, bool) { return Delay(engine::Random::Global().Range(min, max)); }
Tween Tweener::Finish(std::function<void()> cb) {
    Tween s = GetSequence();
    s.AppendCallback(std::move(cb));
    return s;
}
Tween Tweener::Complete(std::function<void()> cb) { return GetSequence().OnComplete(std::move(cb)); }
Tween Tweener::Kill(std::function<void()> cb) { return GetSequence().OnKill(std::move(cb)); }
Tween Tweener::Loops() { return GetSequence().SetLoops(-1); }
Tween Tweener::Loops(int count, engine::LoopType type) { return GetSequence().SetLoops(count, type); }
Tween Tweener::Loops(engine::LoopType type) { return GetSequence().SetLoops(-1, type); }
Tween Tweener::Name(std::string_view name) { return GetSequence().SetId(name); }

Tween Tweener::Move(float time, const Vector3& to) {
    if (auto* rt = rect())
        return Add(To([rt] { return rt->anchoredPosition3D(); }, [rt](const Vector3& v) { rt->SetAnchoredPosition3D(v); },
                      to, time));
    return Add(engine::Tweens::LocalMove(transform(), to, time));
}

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
Tween Tweener::Shake(float time, float strength, int vibrato, float randomness, bool fade) {
    return Shake(time, Vector3(strength, strength, 0), vibrato, randomness, fade);
}
Tween Tweener::Shake(float time, const Vector3& strength, int vibrato, float randomness, bool fade) {
    return Add(engine::Tweens::ShakePosition(transform(), time, strength, vibrato, randomness, fade));
}

Tween Tweener::Fade(float time, float fade) {
    return Add(To([this] { return GetFade(); }, [this](float v) { SetFade(v); }, fade, time));
}
Tween Tweener::Fade(float time, float start, float finish) {
    return Add(engine::Tweens::Value(start, finish, time, [this](float v) { SetFade(v); }));
}
Tween Tweener::Color(float time, const engine::Color& c) {
    return Add(To([this] { return GetColor(); }, [this](const engine::Color& v) { SetColor(v); }, c, time));
}
Tween Tweener::SharedColor(float time, const engine::Color& c) {
    auto* r = GetComponent<engine::Renderer>();
    if (!r || !r->sharedMaterial()) return Color(time, c);
    engine::Material* m = r->sharedMaterial().get();
    return Add(To([m] { return m->color(); }, [m](const engine::Color& v) { m->SetColor(v); }, c, time));
}
Tween Tweener::Progress(float time, float value) {
    return Add(To([this] { return GetProgress(); }, [this](float v) { SetProgress(v); }, value, time));
}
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
Tween Edge(engine::RectTransform* rt, float time, float value, bool max, int axis) {
    if (!rt) return engine::Tweens::Interval(time);
    auto get = [rt, max, axis] { return (max ? rt->offsetMax() : rt->offsetMin())[axis]; };
    auto set = [rt, max, axis](float v) {
        Vector2 o = max ? rt->offsetMax() : rt->offsetMin();
        o[axis] = v;
        if (max) rt->SetOffsetMax(o);
        else rt->SetOffsetMin(o);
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

}  // namespace vantor::framework
