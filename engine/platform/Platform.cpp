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
