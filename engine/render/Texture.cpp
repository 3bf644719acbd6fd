/*
 * Decodes PNG files into RGBA bytes and puts pixel data into GL textures. Create makes a GlTexture
 * and uploads to it at once; LoadPng feeds it a picture the start-up worker has decoded, or
 * decodes the file on the spot. The worker and its takers meet only through the PngKey string.
 * Each GL name is stamped with its context generation, so after a context change the old name
 * counts as dead and handle() gives 0.
 */
#include "engine/render/Texture.hpp"

// Private copies of stb so no other module's stb can clash at link time.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <stdexcept>

#include "Gl.hpp"
#include "engine/io/Prefetch.hpp"
#include "GlTexture.hpp"

namespace engine {

GlTexture::GlTexture(int w, int h, TextureFormat format, TextureFilter filter, std::string name)
    : format_(format), filter_(filter) {
    width_ = w;
    height_ = h;
    name_ = std::move(name);
}

// A name from an older context is not deleted: the same number may by now belong to another
// texture in the new one.
GlTexture::~GlTexture() {
    if (tex_.Live()) glDeleteTextures(1, &tex_.id);
}

// Sets the whole storage anew, so a null `pixels` leaves the contents undefined.
void GlTexture::Upload(const void* pixels) {
    if (!gl::Available()) return;
    if (!tex_.Live()) {
        tex_.id = 0;
        glGenTextures(1, &tex_.id);
        tex_.generation = gl::Generation();
    }
    glBindTexture(GL_TEXTURE_2D, tex_.id);
    GLint f = filter_ == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    // GL's default minifying filter reads mipmaps; with level 0 alone the texture would be
    // incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed. At GL's default alignment of 4, an R8 row of 5 pixels would be read
    // as 8 bytes and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format_ == TextureFormat::R8)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void GlTexture::Update(int x, int y, int w, int h, const void* pixels) {
    if (!gl::Available() || w <= 0 || h <= 0) return;
    if (!tex_.Live()) Upload(nullptr);
    glBindTexture(GL_TEXTURE_2D, tex_.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format_ == TextureFormat::R8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels);
}

uint32_t GlTexture::handle() const { return tex_.Live() ? tex_.id : 0; }

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format, const void* pixels,
                                         TextureFilter filter, std::string name) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Texture::Create: bad size for texture '" + name + "'");
    auto t = std::make_shared<GlTexture>(width, height, format, filter, std::move(name));
    t->Upload(pixels);
    return t;
}

namespace {

struct DecodedPng {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

std::string PngKey(const std::string& path) { return "png:" + path; }

}  // namespace

void Texture::PrefetchPng(const std::string& path) {
    // `path` is captured by value because the job outlives this call. It only decodes; the GL
    // upload waits for LoadPng.
    Prefetch::Add(PngKey(path), [path] {
        auto png = std::make_shared<DecodedPng>();
        png->pixels = ReadPngPixels(path, png->width, png->height);
        return png;
    });
}

bool Texture::TakePngPixels(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height) {
    if (Prefetch::active())
        if (auto png = Prefetch::Take<DecodedPng>(PngKey(path))) {
            rgba = std::move(png->pixels);
            width = png->width;
            height = png->height;
            return true;
        }
    // A failed read throws before the assignment, so on false `rgba` keeps what it held.
    try {
        rgba = ReadPngPixels(path, width, height);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, TextureFilter filter) {
    if (Prefetch::active())
        if (auto png = Prefetch::Take<DecodedPng>(PngKey(path)))
            return Create(png->width, png->height, TextureFormat::RGBA8, png->pixels.data(), filter, path);
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) throw std::runtime_error("cannot load image '" + path + "': " + stbi_failure_reason());
    std::shared_ptr<Texture> t;
    // stb's buffer has no owner object, so it is freed on the throwing path as well.
    try {
        t = Create(w, h, TextureFormat::RGBA8, data, filter, path);
    } catch (...) {
        stbi_image_free(data);
        throw;
    }
    stbi_image_free(data);
    return t;
}

std::vector<uint8_t> Texture::ReadPngPixels(const std::string& path, int& width, int& height) {
    int n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &n, 4);
    if (!data) throw std::runtime_error("cannot load image '" + path + "': " + stbi_failure_reason());
    // Four bytes a pixel: 2x3 gives 24 bytes. Widening to size_t first keeps the product from
    // overflowing int.
    std::vector<uint8_t> out(data, data + size_t(width) * size_t(height) * 4);
    stbi_image_free(data);
    return out;
}

// Returns a reference to the static itself, so a caller that copied the pointer earlier keeps the
// old texture when a new context replaces this one.
const std::shared_ptr<Texture>& Texture::White() {
    static std::shared_ptr<Texture> white;
    static uint32_t generation = ~0u;
    // Re-made when a new context appears, so tests that open several keep a valid one.
    if (!white || generation != gl::Generation()) {
        const uint8_t px[4] = {255, 255, 255, 255};
        white = Create(1, 1, TextureFormat::RGBA8, px, TextureFilter::Nearest, "white");
        generation = gl::Generation();
    }
    return white;
}

}  // namespace engine
