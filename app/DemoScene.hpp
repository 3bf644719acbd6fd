#pragma once
// A small animated scene the loop runs until the game's own start-up replaces it.
#include "engine/core/World.hpp"

namespace leapline {

class DemoScene {
public:
    explicit DemoScene(engine::World& world);

private:
    engine::World& world_;
};

}  // namespace leapline
