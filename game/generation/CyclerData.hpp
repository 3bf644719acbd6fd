#pragma once
// One cycler's path as a block records it, and the point it is made of. A block gives
// each cycler of a course element its own geometry and timing; the events wired to the
// points stay those of the element's template.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.hpp"
#include "engine/tween/Ease.hpp"

namespace vantor::application::generation {

struct CyclerPoint {
    bool isAdditive = false;
    engine::Vector3 vector{0.0f};
    float time = 1.0f;
    engine::Ease ease = engine::Ease::Linear;
    // Wired on the template; block data never carries one.
    std::function<void()> onComplete;
};

struct CyclerData {
    std::string name;              // the object inside the element the cycler drives
    std::string cyclerTypeString;  // full class name of the cycler
    std::vector<CyclerPoint> points;
    float startDelay = 0.0f;
    float delayBetweenCycles = 0.0f;
};

}  // namespace vantor::application::generation
