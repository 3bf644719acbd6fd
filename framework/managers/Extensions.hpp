#pragma once
// Random picks and shuffles over the engine's shared random source.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Random.hpp"

namespace vantor::framework {

template <typename T>
const T& RandomElement(const std::vector<T>& items) {
    return items[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(items.size())))];
}

// In place: element i swaps with one drawn from [0, i), so it always moves to a smaller
// index (a list of two always swaps).
template <typename T>
void Shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i-- > 1;) {
        size_t j = static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(i)));
        std::swap(items[i], items[j]);
    }
}

}  // namespace vantor::framework
