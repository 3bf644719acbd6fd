// What a sound recipe hands back, and the two recipe books (effects and music).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dsp.hpp"

namespace sfx {

struct Clip {
    Buf left;
    Buf right;            // empty for mono clips
    bool loop = false;    // loops are built periodic and keep their exact length
    double trimDb = 0.0;  // level below the house peak; quiet beds and ticks sit lower
};

struct Recipe {
    std::string name;
    std::function<Clip(Rng&)> make;
};

std::vector<Recipe> effectRecipes();
std::vector<Recipe> musicRecipes();

// Turns a render of len + fade seconds into a seamless loop of len seconds by
// crossfading its overrun into the start.
Buf closeLoop(const Buf& render, double lenSeconds, double fadeSeconds);

}  // namespace sfx
