// stb is compiled here with static linkage so this tool never clashes with another
// copy of stb linked into the same program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "image.hpp"

#include <cstring>
#include <stdexcept>
#include <string>

namespace atlaspack {

// The last argument makes stb deliver four channels whatever the file holds, so the buffer is w *
// h * 4 bytes, just the size of Image::rgba. n receives the file's own channel count and is not
// used.
Image load_png(const std::filesystem::path& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data) {
        throw std::runtime_error("cannot read " + path.string() + ": " + stbi_failure_reason());
    }
    Image img(w, h);
    std::memcpy(img.rgba.data(), data, img.rgba.size());
    // The pixels have been copied by now, and stb's buffer has to be released with stb's own
    // function.
    stbi_image_free(data);
    return img;
}

void save_png(const std::filesystem::path& path, const Image& image) {
    // A global of the stb copy compiled into this source file; it trades time for a smaller PNG.
    stbi_write_png_compression_level = 9;
    // Rows lie back to back, so the stride is width * 4 bytes. A zero result means failure and
    // becomes an exception.
    if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace atlaspack
