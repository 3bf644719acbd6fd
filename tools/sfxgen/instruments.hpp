// Pitched voices and drum hits shared by the effects and the music, so a reward chime
// and the theme's bells come from the same instrument family.
// Every voice returns a mono buffer that already holds its release tail.
#pragma once

#include "dsp.hpp"

namespace sfx::inst {

// Struck chime: near-harmonic partials that die faster the higher they sit.
Buf bell(double f, double dur, double bright = 1.0);
// Two-operator FM piano: the bark of the attack fades into a round sine.
Buf epiano(double f, double gate, double vel);
// Detuned saws whose filter swells open like a breath.
Buf brass(double f, double gate, double vel);
// Lead synth: flavour 0 is a soft pulse for verses, 1 a brighter saw stack.
Buf lead(double f, double gate, double vel, int flavour);
Buf bass(double f, double gate, double vel);
// One side of a slow-attack pad; pass a different seed for the other channel.
Buf pad(double f, double gate, double vel, std::uint64_t seed);
Buf pluck(double f, double vel, double len, std::uint64_t seed);

Buf kick(double vel = 1.0);
Buf snare(std::uint64_t seed);
Buf clap(std::uint64_t seed);
Buf hat(std::uint64_t seed, bool open);
Buf crash(std::uint64_t seed);
Buf tom(double f);
Buf shaker(std::uint64_t seed);

}  // namespace sfx::inst
