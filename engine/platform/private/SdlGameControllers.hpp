#pragma once
// Private to engine/platform: the SDL side of engine::GameControllers, for the SDL
// window and the controller tests.
#ifndef LEAPLINE_ENGINE_PLATFORM_PRIVATE
#error "engine/platform/private/ is for engine/platform only: include GameControllers.hpp instead"
#endif
#include <SDL2/SDL.h>

namespace engine::sdl {

// Handles a controller event (plug, unplug, button, axis); false for any other event.
bool HandleControllerEvent(const SDL_Event& e);

}  // namespace engine::sdl
