#pragma once
// A soft wall: the racer's forward speed drops to nothing and builds up again.
#include "game/generation/SpeedReducer.hpp"

namespace vantor::application::generation {

class SpeedReducingWall : public SpeedReducer {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.SpeedReducingWall"; }
};

}  // namespace vantor::application::generation
