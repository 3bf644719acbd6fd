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
    void SetTransformInfo(const BlockData::TransformInfo& info);
};

}  // namespace vantor::application::generation
