#pragma once
// The one PNG encoder: screenshots, shared pictures and the converter all write through
// it, so every picture the game makes is encoded the same way.
#include <cstdint>
#include <vector>

namespace engine {

// PNG bytes of RGBA rows (top row first, tightly packed); empty for a bad size or too
// few pixels.
std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace engine
