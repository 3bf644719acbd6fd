#pragma once
// Where the racer's two hands grip the pole, in world space, taken at one moment.
#include "engine/core/Transform.hpp"

namespace vantor::application::entities {

struct HandIK {
    struct Hand {
        engine::Vector3 position{0.0f};
        engine::Quaternion orientation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    Hand left, right;

    HandIK() = default;
    HandIK(const engine::Transform& l, const engine::Transform& r)
        : left{l.position(), l.rotation()}, right{r.position(), r.rotation()} {}
};

}  // namespace vantor::application::entities
