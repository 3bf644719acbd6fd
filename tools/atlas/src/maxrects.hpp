// MaxRects bin packing (best-short-side-fit), no rotation: sprites keep their
// orientation so UVs stay simple.
#pragma once

#include <optional>
#include <vector>

namespace atlaspack {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool contains(const Rect& r) const {
        return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
    }
    bool overlaps(const Rect& r) const {
        return r.x < right() && x < r.right() && r.y < bottom() && y < r.bottom();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class MaxRectsBin {
public:
    MaxRectsBin(int width, int height);

    // Places a w x h rectangle; nullopt when it does not fit anywhere.
    std::optional<Rect> insert(int w, int h);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Rect>& free_rects() const { return free_; }

private:
    void split(const Rect& used);
    void prune();

    int width_, height_;
    std::vector<Rect> free_;
};

struct PackSize {
    int w = 0, h = 0;
};

struct PackResult {
    int width = 0, height = 0;
    std::vector<Rect> placed;  // same order as the input sizes
};

// Packs every size into the smallest power-of-two atlas (width >= height, both at
// most max_side) that holds them all. Bigger sizes are placed first. nullopt when
// even max_side x max_side is too small.
std::optional<PackResult> pack(const std::vector<PackSize>& sizes, int max_side);

}  // namespace atlaspack
