#pragma once
// The seam between the UI canvas and the renderer. After the 3D scene and the post
// effect, the renderer calls every registered overlay; an overlay submits textured
// triangles in drawable pixels (origin top left, y down) through Draw2D. Batches with
// the same texture and clip are merged by the renderer.
#include <cstddef>
#include <cstdint>

#include "engine/math/Math.hpp"

namespace engine {

class Texture;

struct Vertex2D {
    Vector2 position;  // drawable pixels, origin top left
    Vector2 uv;
    Color color;  // multiplied with the texture
};

struct ClipRect {
    int x = 0, y = 0, width = 0, height = 0;  // drawable pixels; width 0 = no clip
};

class Draw2D {
public:
    virtual ~Draw2D() = default;
    // Triangles: `indices` index into `vertices`. Texture null = white.
    // `alphaOnly`: the texture is a one-channel coverage mask (glyphs).
    virtual void Triangles(const Texture* texture, const Vertex2D* vertices, size_t vertexCount,
                           const uint16_t* indices, size_t indexCount, bool alphaOnly = false) = 0;
    virtual void SetClip(const ClipRect& clip) = 0;
    virtual int width() const = 0;  // drawable size in pixels
    virtual int height() const = 0;
    // Draw calls issued so far this frame (for benchmarks).
    virtual int drawCalls() const = 0;
};

// Something drawn over the 3D frame, in order of `Order()` (the UI canvas).
class Overlay {
public:
    virtual ~Overlay() = default;
    virtual int Order() const { return 0; }
    virtual void DrawOverlay(Draw2D& draw) = 0;
};

// Registration; the renderer keeps pointers, so overlays unregister before they die.
void AddOverlay(Overlay& overlay);
void RemoveOverlay(Overlay& overlay);

}  // namespace engine
