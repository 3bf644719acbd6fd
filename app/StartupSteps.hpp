#pragma once
// When each start-up step ended, in seconds from the start of the process, for
// `--bench` in a window. Marks are kept in a fixed table: nothing allocates.
#include <string>

namespace leapline::StartupSteps {

// `step` (a string literal) ended now.
void Mark(const char* step);
// "window and GL context 0.12 s, ..." in the order marked; empty when nothing was.
std::string Report();

}  // namespace leapline::StartupSteps
