#include "engine/platform/Clipboard.hpp"

#include <SDL2/SDL.h>

namespace engine {

bool SetClipboardText(const std::string& text, std::string* error) {
    // The clipboard belongs to the video system; a headless run never starts one.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (error) *error = "no clipboard without a window";
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

std::optional<std::string> ClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string out(text);
    SDL_free(text);
    return out;
}

}  // namespace engine
