#pragma once
// engine/render: GL 3.3 core (GLSL ES 3.0 compatible shaders) through libepoxy.
// Textures: RGBA8 images on the GPU. Without a GL context (plain headless) a texture
// keeps only its size, and every upload or bind is a no-op.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureFilter : uint8_t { Nearest,
                                     Linear };
enum class TextureFormat : uint8_t { RGBA8,
                                     R8 };

class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }

    // Replaces a rectangle of pixels (rows top to bottom, tightly packed).
    virtual void Update(int x, int y, int w, int h, const void* pixels) = 0;
    // The GL name, or 0 without a context.
    virtual uint32_t handle() const = 0;

    // RGBA8 (or R8) texture from memory; pixels may be null for an empty one.
    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format, const void* pixels,
                                           TextureFilter filter = TextureFilter::Linear, std::string name = {});
    // Loads a PNG; throws std::runtime_error naming the file when it cannot.
    static std::shared_ptr<Texture> LoadPng(const std::string& path, TextureFilter filter = TextureFilter::Linear);
    // Decodes the PNG on the start-up worker (Prefetch), for LoadPng or TakePngPixels later.
    static void PrefetchPng(const std::string& path);
    // The PNG's RGBA rows, top first: the worker's when it decoded them, else read here.
    // False when the file cannot be read.
    static bool TakePngPixels(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);
    // A PNG file's RGBA rows, top first; throws std::runtime_error naming the file.
    static std::vector<uint8_t> ReadPngPixels(const std::string& path, int& width, int& height);
    // A 1x1 white texture, shared.
    static const std::shared_ptr<Texture>& White();

protected:
    int width_ = 0, height_ = 0;
    std::string name_;
};

}  // namespace engine
