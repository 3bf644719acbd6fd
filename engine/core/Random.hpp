#pragma once
// Seeded random source. Integer ranges exclude their upper bound, float ranges include
// it, which is what the game's authored ranges assume. One global source is seeded by
// --seed so a headless run is reproducible; systems may own private sources too.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // [min, max) for integers; returns min when max <= min.
    int Range(int min, int max);
    // [min, max] for floats.
    float Range(float min, float max);
    // [0, 1].
    float Value();
    uint64_t Next();

    // The shared source every system uses unless it needs a stream of its own.
    static Random& Global();

private:
    uint64_t state_[4]{};
};

}  // namespace engine
