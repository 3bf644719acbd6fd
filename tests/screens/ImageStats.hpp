/*
 * Reduces a picture to a few numbers that a test can hold against thresholds. Mean and Share walk
 * a rectangle through ForEach, which turns fractions into pixel bounds, while LumaDeviation covers
 * the whole picture. Width, height and pixels must agree, and fractions stay within 0 to 1,
 * because At indexes directly.
 */
#pragma once
// Small measurements on RGBA screenshots (rows top first) for screen tests.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace leapline::test {

struct Rgb {
    float r = 0, g = 0, b = 0;
    float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    Rgb At(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // Mean colour over a rectangle given in fractions of the image.
    Rgb Mean(float x0, float y0, float x1, float y1) const {
        Rgb sum;
        int n = 0;
        ForEach(x0, y0, x1, y1, [&](int, int, Rgb c) {
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            ++n;
        });
        // A rectangle that covers no pixel skips the division and stays black.
        if (n) sum = {sum.r / float(n), sum.g / float(n), sum.b / float(n)};
        return sum;
    }
    // Share (0..1) of the rectangle's pixels that pass `test`.
    float Share(float x0, float y0, float x1, float y1, const std::function<bool(Rgb)>& test) const {
        int n = 0, hit = 0;
        ForEach(x0, y0, x1, y1, [&](int, int, Rgb c) {
            ++n;
            hit += test(c) ? 1 : 0;
        });
        return n ? float(hit) / float(n) : 0.0f;
    }
    float LumaDeviation() const {
        double sum = 0, sq = 0;
        size_t n = size_t(width) * size_t(height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                double l = At(x, y).luma();
                sum += l;
                sq += l * l;
            }
        double mean = sum / double(n);
        // Mean of squares minus squared mean; rounding can take a flat picture slightly below
        // zero, which the square root must not see. Half black, half white gives 0.5.
        return float(std::sqrt(std::max(0.0, sq / double(n) - mean * mean)));
    }
    // Bounds truncate and the far edge is excluded: 0 to 0.15 of 960 rows visits rows 0 to 143.
    void ForEach(float x0, float y0, float x1, float y1, const std::function<void(int, int, Rgb)>& f) const {
        int ax = int(x0 * float(width)), bx = int(x1 * float(width));
        int ay = int(y0 * float(height)), by = int(y1 * float(height));
        for (int y = ay; y < by; ++y)
            for (int x = ax; x < bx; ++x) f(x, y, At(x, y));
    }
};

}  // namespace leapline::test
