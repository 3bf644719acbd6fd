#pragma once
// The game's screen base: the framework screen, nothing added.
#include "framework/presentations/Screen.hpp"

namespace vantor::application::screens {

class Screen : public framework::Screen {};

}  // namespace vantor::application::screens
