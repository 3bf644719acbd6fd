#pragma once
// The first picture a window shows: a prepared image of the loading screen, decoded on
// a prefetch worker while SDL starts, and handed to the platform, which puts it up as
// soon as the window is mapped (see WindowOptions::launchPicture).
#include <cstdint>
#include <string>
#include <vector>

namespace engine::LaunchPicture {

// Starts decoding the picture on a prefetch worker; queue it before anything else.
void Prefetch(const std::string& pngPath);
// The picture's RGBA rows, top first: the worker's, else decoded here. False when the
// file cannot be read (the window then waits for the first frame, as without one).
bool Pixels(const std::string& pngPath, std::vector<uint8_t>& rgba, int& width, int& height);

}  // namespace engine::LaunchPicture
