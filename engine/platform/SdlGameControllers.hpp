#pragma once
// Platform-internal: the SDL side of engine::GameControllers. Only platform sources
// (and their tests) include this.
#include <SDL2/SDL.h>

namespace engine::sdl {

// Handles a controller event (plug, unplug, button, axis); false for any other event.
bool HandleControllerEvent(const SDL_Event& e);

}  // namespace engine::sdl
