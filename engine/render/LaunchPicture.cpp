/*
 * Decodes a PNG ahead of time on a prefetch worker and later hands its pixels over, or decodes it
 * on the spot when no prefetched result is to be had.
 */
#include "engine/render/LaunchPicture.hpp"

#include <exception>
#include <memory>

#include "engine/io/Prefetch.hpp"
#include "engine/render/Texture.hpp"

namespace engine::LaunchPicture {
namespace {

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Prefetch and Pixels must be given the same path string, or the keys will not match.
std::string Key(const std::string& path) { return "launch picture:" + path; }

}  // namespace

void Prefetch(const std::string& pngPath) {
    // The path is captured by value, since the job may outlive the caller's string.
    engine::Prefetch::Add(Key(pngPath), [pngPath] {
        auto d = std::make_shared<Decoded>();
        d->rgba = Texture::ReadPngPixels(pngPath, d->width, d->height);
        return d;
    });
}

bool Pixels(const std::string& pngPath, std::vector<uint8_t>& rgba, int& width, int& height) {
    if (engine::Prefetch::active())
        if (auto d = engine::Prefetch::Take<Decoded>(Key(pngPath))) {
            rgba = std::move(d->rgba);
            width = d->width;
            height = d->height;
            return true;
        }
    try {
        rgba = Texture::ReadPngPixels(pngPath, width, height);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace engine::LaunchPicture
