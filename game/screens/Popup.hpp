#pragma once
// The game's popup base: the framework popup, nothing added.
#include "framework/presentations/Popup.hpp"

namespace vantor::application::popups {

class Popup : public framework::Popup {};

}  // namespace vantor::application::popups
