/*
 * Packs raw RGBA pixels into a PNG held in memory: stb_image_write passes its output to a
 * callback, which appends it to the returned vector.
 */
#include "engine/platform/Png.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<uint8_t> out;
    // Widened to size_t before multiplying; 2 x 2 pixels need 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(context);
            auto* bytes = static_cast<const uint8_t*>(data);
            o->insert(o->end(), bytes, bytes + size);
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

}  // namespace engine
