#pragma once
// A stable sort in place for the short lists a frame orders (cameras, overlays,
// canvases): unlike std::stable_sort it takes no buffer from the heap each call.
#include <utility>

namespace engine {

template <typename It, typename Less>
void InsertionSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = first + 1; i != last; ++i)
        for (It j = i; j != first && less(*j, *(j - 1)); --j) std::swap(*(j - 1), *j);
}

}  // namespace engine
