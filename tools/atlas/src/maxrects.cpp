/*
 * Finds positions for a list of sizes in a bin, trying bins from small to large until one holds
 * them all. Each attempt starts a new MaxRectsBin and feeds it the sizes with the longest side
 * first. The bin tracks its space as free rectangles that may overlap one another. An insert picks
 * the tightest of them, then split cuts the placed area out of the list and prune drops what has
 * become redundant. Placements are never moved, so one failed insert ends the attempt for that
 * bin.
 */
#include "maxrects.hpp"

#include <algorithm>
#include <climits>
#include <numeric>

namespace atlaspack {

MaxRectsBin::MaxRectsBin(int width, int height) : width_(width), height_(height) {
    free_.push_back({0, 0, width, height});
}

std::optional<Rect> MaxRectsBin::insert(int w, int h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    const Rect* best = nullptr;
    int best_short = INT_MAX, best_long = INT_MAX;
    for (const Rect& f : free_) {
        if (f.w < w || f.h < h) continue;
        int leftover_w = f.w - w, leftover_h = f.h - h;
        // The smaller leftover is the main score and the larger one breaks ties. A 30x20 request
        // leaves 34 and 12 in a 64x32 space but 10 and 20 in a 40x40 one, so 10 beats 12 and the
        // second wins.
        int s = std::min(leftover_w, leftover_h), l = std::max(leftover_w, leftover_h);
        // ties go to the top-left-most spot so the result does not depend on list order
        if (s < best_short || (s == best_short && l < best_long) ||
            (s == best_short && l == best_long && best &&
             (f.y < best->y || (f.y == best->y && f.x < best->x)))) {
            best = &f;
            best_short = s;
            best_long = l;
        }
    }
    if (!best) return std::nullopt;
    // Copied out before split, which replaces the list that best points into.
    Rect placed{best->x, best->y, w, h};
    split(placed);
    prune();
    return placed;
}

void MaxRectsBin::split(const Rect& used) {
    std::vector<Rect> next;
    next.reserve(free_.size() + 4);
    for (const Rect& f : free_) {
        if (!f.overlaps(used)) {
            next.push_back(f);
            continue;
        }
        // keep the up to four maximal pieces of f that lie outside 'used'
        if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.right() < f.right()) next.push_back({used.right(), f.y, f.right() - used.right(), f.h});
        if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
        // Pieces keep the full width or height of f, so they can overlap. Cutting a 40x20 corner
        // from 64x64 at 0,0 leaves {40,0,24,64} and {0,20,64,44}, which share the area right of
        // and below the cut.
        if (used.bottom() < f.bottom()) next.push_back({f.x, used.bottom(), f.w, f.bottom() - used.bottom()});
    }
    free_ = std::move(next);
}

void MaxRectsBin::prune() {
    std::vector<bool> dead(free_.size(), false);
    for (std::size_t i = 0; i < free_.size(); ++i) {
        if (dead[i]) continue;
        for (std::size_t j = 0; j < free_.size(); ++j) {
            // Skipping dead entries keeps one of two equal rectangles: each contains the other,
            // but once the first is dropped it can't cause the second to go.
            if (i == j || dead[j]) continue;
            if (free_[j].contains(free_[i])) {
                dead[i] = true;
                break;
            }
        }
    }
    std::vector<Rect> kept;
    for (std::size_t i = 0; i < free_.size(); ++i)
        if (!dead[i]) kept.push_back(free_[i]);
    free_ = std::move(kept);
}

std::optional<PackResult> pack(const std::vector<PackSize>& sizes, int max_side) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto& A = sizes[a];
        const auto& B = sizes[b];
        int ma = std::max(A.w, A.h), mb = std::max(B.w, B.h);
        if (ma != mb) return ma > mb;
        return A.w * A.h > B.w * B.h;
    });

    long long area = 0;
    int widest = 1, tallest = 1;
    for (const auto& s : sizes) {
        area += static_cast<long long>(s.w) * s.h;
        widest = std::max(widest, s.w);
        tallest = std::max(tallest, s.h);
    }

    // candidate sizes in order of area: 64x64, 128x64, 128x128, ...
    for (int side = 64; side <= max_side; side *= 2) {
        // Each side is tried at half height and then square, which keeps width >= height.
        for (int h : {side / 2, side}) {
            int w = side;
            if (w == 64 && h == 32) continue;
            // Cheap tests that rule out hopeless bins. Passing them does not prove a fit; the
            // inserts below decide that.
            if (w < widest || h < tallest || static_cast<long long>(w) * h < area) continue;
            MaxRectsBin bin(w, h);
            PackResult r{w, h, std::vector<Rect>(sizes.size())};
            bool ok = true;
            for (std::size_t i : order) {
                auto placed = bin.insert(sizes[i].w, sizes[i].h);
                if (!placed) {
                    ok = false;
                    break;
                }
                // Stored under the original index, so the sorting doesn't show in the result.
                r.placed[i] = *placed;
            }
            if (ok) return r;
        }
    }
    return std::nullopt;
}

}  // namespace atlaspack
