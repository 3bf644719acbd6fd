#pragma once
// Endless looping tween paths that move, turn or scale a child of a course element
// (saws that slide, hammers that swing, spectators that hop). The template authors the
// points; course generation replaces their geometry and timing per block through
// SetCyclerSettings, keeping the events wired to each point.
#include <vector>

#include "engine/tween/Tween.hpp"
#include "framework/entities/Tweener.hpp"
#include "game/generation/CyclerData.hpp"

namespace vantor::application::entities {

class Cycler : public framework::Tweener {
public:
    using Point = generation::CyclerPoint;

    // Authored.
    std::vector<Point> points;
    float startDelay = 0.0f;
    float delayBetweenCycles = 0.0f;
    bool isEditorPreviewRunning = false;

    void VisitFields(engine::FieldVisitor& v) override;

    virtual void StartCycle();
    virtual void StartCycleWithDelay();
    virtual void StopCycle();
    // Throws when the count of points differs from the template's.
    virtual void SetCyclerSettings(const generation::CyclerData& data);
    virtual engine::Tween GetTween(size_t index) = 0;
    virtual void SetDefaultParameter() = 0;
    virtual void ResetParameter() = 0;

    const engine::Tween& cycle() const { return cycle_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Tween cycle_;
};

class PositionCycler : public Cycler {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.PositionCycler"; }
    engine::Tween GetTween(size_t index) override;
    void SetDefaultParameter() override;
    void ResetParameter() override;
    engine::Vector3 defaultPosition{0.0f};
};

class RotationCycler : public Cycler {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.RotationCycler"; }
    engine::Tween GetTween(size_t index) override;
    void SetDefaultParameter() override;
    void ResetParameter() override;
    engine::Vector3 defaultRotation{0.0f};
};

class ScaleCycler : public Cycler {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.ScaleCycler"; }
    engine::Tween GetTween(size_t index) override;
    void SetDefaultParameter() override;
    void ResetParameter() override;
    engine::Vector3 defaultScale{1.0f};
};

}  // namespace vantor::application::entities
