#pragma once
// A see-through plane that blinks its per-object alpha (warning strips, highlights).
#include "game/generation/DynamicGenerationElement.hpp"

namespace vantor::application::generation {

class AlphaPlane : public DynamicGenerationElement {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.AlphaPlane"; }
    static constexpr std::string_view materialMainColorName = "_BaseColor";
    // The "_BaseColor" alpha 0 to 0.4 and back, forever, one way taking `cycleTime` seconds.
    void StartBlinking(float cycleTime) {
        Sequence({Value(cycleTime, 0.0f, 0.4f,
                        [this](float a) { SetMpBlockColor(engine::Color(1, 1, 1, a), ColorTypes::Base); }),
                  Loops(engine::LoopType::Yoyo)});
    }
};

}  // namespace vantor::application::generation
