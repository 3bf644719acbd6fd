#pragma once
// A marker: a pole touching it makes its racer try to vault.
#include "game/generation/DynamicGenerationElement.hpp"

namespace vantor::application::generation {

class BotJumpTrigger : public DynamicGenerationElement {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.BotJumpTrigger"; }
    bool IsHarmlessToTouch() const override { return true; }
};

}  // namespace vantor::application::generation
