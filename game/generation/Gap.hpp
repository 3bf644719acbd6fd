#pragma once
// Marks a gap in the track: a trigger volume below the missing floor. It has no
// behaviour of its own; racers learn from it that they fell (a later step of the race).
#include "game/generation/DynamicGenerationElement.hpp"

namespace vantor::application::generation {

class Gap : public DynamicGenerationElement {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.Gap"; }
    bool IsGapToVault() const override { return true; }
    // The most gaps a course has in view at once is 19 (the densest levels).
    int GetPoolStartElementsCount() const override { return 20; }
};

}  // namespace vantor::application::generation
