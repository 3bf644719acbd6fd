#pragma once
// A screenshot the game wrote, read back for ImageStats' measurements. Include it in one
// file of a test program: it brings its own private copy of the PNG reader.
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "tests/screens/ImageStats.hpp"

namespace leapline::test {

// The picture at `path` as RGBA rows; empty (width 0) when it cannot be read.
inline Image LoadPng(const std::string& path) {
    Image img;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
    if (!data) return Image{};
    img.pixels.assign(data, data + size_t(img.width) * size_t(img.height) * 4);
    stbi_image_free(data);
    return img;
}

}  // namespace leapline::test
