#pragma once
// A course element: a pooled piece that generation takes, places from a block record
// and returns behind the last racer.
#include "framework/entities/Interfaces.hpp"
#include "game/entities/Element.hpp"
#include "game/generation/BlockData.hpp"

namespace vantor::application::generation {

class GenerationElement : public entities::Element, public framework::IPoolable {
public:
    int GetPoolStartElementsCount() const override { return 10; }
    // Applies record `index` of the block (local transform relative to the block).
    virtual void SetBlockInfo(const BlockData& data, int index) = 0;
    // Called once the element stands at its place on the course.
    virtual void FinishComposing() {}

    // What racers ask of an element ahead of them, answered by its class (each class
    // that says yes overrides one): bots run into harmless ones without vaulting, the
    // built-in player runs onto the ones meant to be touched, a sliding bot rides the
    // ones that carry a slide rather than jumping them, bots vault over gaps, and an
    // element that moves its parts by itself is never taken for a still one.
    virtual bool IsHarmlessToTouch() const { return false; }
    virtual bool IsMeantToBeTouched() const { return false; }
    virtual bool CarriesASlide() const { return false; }
    virtual bool IsGapToVault() const { return false; }
    virtual bool MovesItsParts() const { return false; }
    void SetTransformInfo(const BlockData::TransformInfo& info);
};

}  // namespace vantor::application::generation
