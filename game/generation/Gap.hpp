#pragma once
// Marks a gap in the track: a trigger volume below the missing floor. It has no
// behaviour of its own; racers learn from it that they fell (a later step of the race).
#include "game/generation/DynamicGenerationElement.hpp"

namespace vantor::application::generation {

class Gap : public DynamicGenerationElement {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.Gap"; }
    bool IsGapToVault() const override { return true; }
};

}  // namespace vantor::application::generation
