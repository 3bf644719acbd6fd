#pragma once
#include <memory>
#include <string>

#include "engine/math/Math.hpp"

namespace engine {

class Texture;

// A named rectangle of an atlas texture, with 9-slice borders and a pivot.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // Pixels of the texture, origin top left.
    int x = 0, y = 0, width = 0, height = 0;
    // 9-slice insets in texture pixels.
    float borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    // Fraction of the sprite, origin bottom left (as UI pivots are).
    Vector2 pivot{0.5f};
    // Texture pixels per canvas unit (the atlas's raster density).
    float pixelsPerUnit = 1.0f;
    int textureWidth = 1, textureHeight = 1;

    // The sprite's natural size in canvas units.
    Vector2 size() const { return {float(width) / pixelsPerUnit, float(height) / pixelsPerUnit}; }
    bool hasBorder() const { return borderLeft > 0 || borderRight > 0 || borderTop > 0 || borderBottom > 0; }
    // Texture coordinates of a point given as a fraction of the sprite (0,0 = bottom left).
    Vector2 Uv(Vector2 fraction) const {
        return {(float(x) + fraction.x * float(width)) / float(textureWidth),
                (float(y) + (1.0f - fraction.y) * float(height)) / float(textureHeight)};
    }
};

}  // namespace engine
