#include "engine/platform/Platform.hpp"

namespace engine {
namespace {
Platform* g_graphics = nullptr;
uint32_t g_generation = 0;
}  // namespace

Platform* Platform::GraphicsPlatform() { return g_graphics; }
uint32_t Platform::GraphicsGeneration() { return g_generation; }

void Platform::SetGraphicsPlatform(Platform* platform) {
    g_graphics = platform;
    ++g_generation;
}

}  // namespace engine

namespace engine {

PixelRect LetterboxRect(int width, int height) {
    // Taller-than-portrait windows (phone shapes) are laid out by the canvas itself; only
    // a wider window would stretch the portrait course sideways.
    const int portraitWidth = static_cast<int>(float(height) * portraitAspect + 0.5f);
    if (width <= portraitWidth || portraitWidth <= 0) return {0, 0, width, height};
    return {(width - portraitWidth) / 2, 0, portraitWidth, height};
}

}  // namespace engine
