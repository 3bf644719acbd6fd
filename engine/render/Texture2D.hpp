#pragma once
// A texture that keeps its pixels on the CPU as well as on the GPU, so they can be
// read back, encoded or shared without a GL context (a copy of a render target, a
// picture loaded for sharing).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.hpp"

namespace engine {

class Texture2D : public Texture {
public:
    // RGBA rows, top first; throws std::invalid_argument for a bad size or too few pixels.
    Texture2D(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
    // Loads a PNG; throws std::runtime_error naming the file when it cannot.
    static std::shared_ptr<Texture2D> LoadPng(const std::string& path);

    void Update(int x, int y, int w, int h, const void* pixels) override;
    uint32_t handle() const override;
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    std::vector<uint8_t> pixels_;
    // The GPU copy, made on first use so a texture built without GL still works.
    mutable std::shared_ptr<Texture> gpu_;
};

}  // namespace engine
