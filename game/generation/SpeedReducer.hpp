#pragma once
// Something that takes a racer's forward speed away (multiplied into its speed
// modification).
#include "game/generation/DynamicGenerationElement.hpp"

namespace vantor::application::generation {

class SpeedReducer : public DynamicGenerationElement {
public:
    virtual float GetZSpeedReductionFactor() const { return 0.0f; }
};

}  // namespace vantor::application::generation
