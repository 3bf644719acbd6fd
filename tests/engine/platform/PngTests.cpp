#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Png.hpp"

// PNG bytes for sharing pictures: a real PNG of the right size, nothing for bad input.
TEST(EncodePng, WritesAPngOfTheGivenSize) {
    std::vector<uint8_t> rgba(3 * 2 * 4, 200);
    auto png = engine::EncodePng(rgba, 3, 2);
    ASSERT_GT(png.size(), 33u);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
    // IHDR: width and height, big-endian, right after the chunk header.
    EXPECT_EQ(png[16 + 3], 3);
    EXPECT_EQ(png[20 + 3], 2);
    EXPECT_TRUE(engine::EncodePng(rgba, 10, 10).empty()) << "too few pixels for the size";
    EXPECT_TRUE(engine::EncodePng({}, 0, 0).empty());
}
