/*
 * Plays a list of points as an endless tween sequence on one transform, with one tween per point.
 * The base class owns the sequence, its delays and its restarts, while the subclasses supply the
 * tween for a point and the default pose. Awake records that pose, each enable restores it and
 * schedules the cycle, and disable stops it. New settings can replace the geometry and timing at
 * run time, which restarts the cycle.
 */
#include "game/entities/Cycler.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/Format.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace vantor::application::entities {

namespace {

// Holds a reference into the points vector, so it is valid only until that vector reallocates.
struct PointFields : engine::Fields {
    explicit PointFields(Cycler::Point& p) : point(p) {}
    Cycler::Point& point;
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("isAdditive", point.isAdditive);
        v.Field("vector", point.vector);
        v.Field("time", point.time);
        // The ease travels as text: its current name is offered, the visitor may replace it, and
        // the result is parsed back.
        std::string ease(engine::EaseName(point.ease));
        v.Field("ease", ease);
        engine::Ease parsed;
        if (engine::TryParseEase(ease, parsed)) point.ease = parsed;
        else
            engine::Log::Warning("cycler point: unknown ease '" + ease + "', kept " +
                                 std::string(engine::EaseName(point.ease)));
    }
};

}  // namespace

void Cycler::VisitFields(engine::FieldVisitor& v) {
    std::vector<PointFields> views;
    views.reserve(points.size());
    for (auto& p : points) views.emplace_back(p);
    size_t count = points.size();
    // The resize callback rebuilds the views because growing the list, say from 2 points to 5, can
    // move the points and leave the old references dangling.
    v.List(
        "points", count,
        [&](size_t n) {
            points.resize(n);
            views.clear();
            for (auto& p : points) views.emplace_back(p);
        },
        [&](size_t i) -> engine::Fields& { return views[i]; });
    v.Field("startDelay", startDelay);
    v.Field("delayBetweenCycles", delayBetweenCycles);
}

void Cycler::Awake() { SetDefaultParameter(); }

void Cycler::OnEnable() {
    ResetParameter();
    if (points.empty()) throw std::logic_error("No points found!");
    StartCycleWithDelay();
}

void Cycler::OnDisable() { StopCycle(); }

void Cycler::StartCycleWithDelay() {
    Sequence({Delay(startDelay, [this] { StartCycle(); })});
}

void Cycler::StartCycle() {
    // Without this a second start would leave two sequences driving the same transform.
    if (cycle_.IsActive()) cycle_.Kill(false);
    cycle_ = engine::Tweens::Sequence();
    for (size_t i = 0; i < points.size(); ++i) {
        cycle_.Append(GetTween(i));
        // The index is checked again when the callback runs, as the list may have shrunk since the
        // cycle was built.
        cycle_.AppendCallback([this, i] {
            if (i < points.size() && points[i].onComplete) points[i].onComplete();
        });
    }
    // This pause is part of every loop, while startDelay is waited out once before the first. Two
    // points of 1 second each and a pause of 0.5 make a loop of 2.5 seconds.
    cycle_.AppendInterval(delayBetweenCycles);
    cycle_.SetTarget(this).SetLoops(-1);
}

void Cycler::StopCycle() {
    if (cycle_.IsActive()) cycle_.Kill(false);
    cycle_ = {};
    StopTweens(false, false);
}

// The count is compared before anything is written, so a mismatch leaves the points and the
// running cycle as they were.
void Cycler::SetCyclerSettings(const generation::CyclerData& data) {
    if (data.points.size() != points.size())
        throw std::logic_error(engine::Format(
            "Cycler <b>{0}</b> ({1}): the block gives {2} points but the object template it came from has {3}; "
            "the caller is doing something wrong (record the block again from its template)",
            data.name, data.cyclerTypeString, data.points.size(), points.size()));
    // Field by field: the points keep their completion events, and their list its room.
    for (size_t i = 0; i < points.size(); ++i) {
        std::function<void()> keep = std::move(points[i].onComplete);
        points[i] = data.points[i];
        points[i].onComplete = std::move(keep);
    }
    startDelay = data.startDelay;
    delayBetweenCycles = data.delayBetweenCycles;
    // Running tweens were built from the old values, so the cycle must be rebuilt. The default
    // pose is not restored here: the new path starts from wherever the transform stands.
    StopCycle();
    StartCycleWithDelay();
}

engine::Tween PositionCycler::GetTween(size_t i) {
    const Point& p = points[i];
    engine::Tween t = p.isAdditive ? engine::Tweens::BlendableMoveBy(transform(), p.vector, p.time, true)
                                   : engine::Tweens::LocalMove(transform(), p.vector, p.time);
    return t.SetEase(p.ease);
}
void PositionCycler::SetDefaultParameter() { defaultPosition = transform().localPosition(); }
void PositionCycler::ResetParameter() { transform().SetLocalPosition(defaultPosition); }

engine::Tween RotationCycler::GetTween(size_t i) {
    const Point& p = points[i];
    engine::Tween t = p.isAdditive ? engine::Tweens::BlendableLocalRotateBy(transform(), p.vector, p.time)
                                   : engine::Tweens::LocalRotate(transform(), p.vector, p.time);
    return t.SetEase(p.ease);
}
void RotationCycler::SetDefaultParameter() { defaultRotation = transform().localEulerAngles(); }
void RotationCycler::ResetParameter() { transform().SetLocalEulerAngles(defaultRotation); }

// An additive point adds its vector, a plain one treats it as the target. From scale 1, a vector
// of 0.5 ends at 1.5 when additive and at 0.5 otherwise.
engine::Tween ScaleCycler::GetTween(size_t i) {
    const Point& p = points[i];
    engine::Tween t = p.isAdditive ? engine::Tweens::BlendableScaleBy(transform(), p.vector, p.time)
                                   : engine::Tweens::Scale(transform(), p.vector, p.time);
    return t.SetEase(p.ease);
}
void ScaleCycler::SetDefaultParameter() { defaultScale = transform().localScale(); }
void ScaleCycler::ResetParameter() { transform().SetLocalScale(defaultScale); }

}  // namespace vantor::application::entities
