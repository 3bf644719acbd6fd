#pragma once
// A texture cameras render into (item icons, the chest image), usable wherever a
// texture is (UI images). Holds a colour buffer and, with depthBits > 0, a depth
// buffer. Rows are stored top first like every other texture, so a render texture
// shows the right way up in a UI image. Without GL it keeps only its size.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture.hpp"

namespace engine {

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24, std::string name = {});
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    void Update(int x, int y, int w, int h, const void* pixels) override;
    uint32_t handle() const override;
    int depthBits() const { return depthBits_; }
    void Resize(int width, int height);

    // Makes the texture the draw target (creating GL objects on first use); false
    // without GL.
    bool Bind();
    // Frees the depth buffer of a picture that is drawn once and then only shown (an
    // item icon); the next Bind makes it again.
    void ReleaseDepth();
    // Frees the colour and depth buffers of a picture nothing shows for now (an item
    // icon off screen); the next Bind makes them again, cleared, to be drawn afresh.
    void Release();
    // The GL framebuffer name (0 before the first Bind).
    uint32_t framebuffer() const { return fbo_; }
    // RGBA rows, top row first; empty without GL.
    std::vector<uint8_t> ReadPixels();

private:
    void AttachDepth();
    uint32_t fbo_ = 0, color_ = 0, depth_ = 0, generation_ = 0;
    int depthBits_;
};

}  // namespace engine
