/*
 * Keeps RGBA pixels in memory and mirrors them to a GPU texture that handle() makes on demand.
 * Update writes the memory copy first and passes the change on only if a GPU copy exists; one made
 * later starts from the updated pixels.
 */
#include "engine/render/Texture2D.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/platform/Platform.hpp"

namespace engine {

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba, std::string name) : pixels_(std::move(rgba)) {
    if (width <= 0 || height <= 0 || pixels_.size() < size_t(width) * size_t(height) * 4)
        throw std::invalid_argument("Texture2D: the pixels do not fill " + std::to_string(width) + "x" +
                                    std::to_string(height) + " for '" + name + "'");
    // Surplus bytes are cut so that pixels() is exactly width x height x 4 long.
    pixels_.resize(size_t(width) * size_t(height) * 4);
    width_ = width;
    height_ = height;
    name_ = std::move(name);
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> px = Texture::ReadPngPixels(path, w, h);
    return std::make_shared<Texture2D>(w, h, std::move(px), path);
}

void Texture2D::Update(int x, int y, int w, int h, const void* pixels) {
    if (!pixels || w <= 0 || h <= 0) return;
    const auto* src = static_cast<const uint8_t*>(pixels);
    for (int row = 0; row < h; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        // Clips to the texture: x = -2 with w = 5 writes columns 0 to 2, and the source row is
        // read from its third pixel.
        int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
        if (x0 >= x1) continue;
        std::memcpy(&pixels_[(size_t(ty) * size_t(width_) + size_t(x0)) * 4],
                    src + (size_t(row) * size_t(w) + size_t(x0 - x)) * 4, size_t(x1 - x0) * 4);
    }
    if (gpu_) gpu_->Update(x, y, w, h, pixels);
}

uint32_t Texture2D::handle() const {
    // Made (or made again, for a newer context) only once there is GL to hold it.
    if (!Platform::GraphicsPlatform()) return 0;
    // A handle of 0 means the context it was made in has gone.
    if (!gpu_ || gpu_->handle() == 0) gpu_ = Texture::Create(width_, height_, TextureFormat::RGBA8, pixels_.data(), TextureFilter::Linear, name_);
    return gpu_->handle();
}

}  // namespace engine
