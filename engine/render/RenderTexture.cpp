/*
 * Keeps a colour texture and an optional depth renderbuffer behind one framebuffer, creating them
 * only when Bind first needs them. Update and ReadPixels go through Bind, so either can trigger
 * that creation. The names count as valid only while the stored generation equals
 * gl::Generation(); Bind rebuilds stale ones and handle() reports them as 0. Release and Resize
 * drop the objects but keep a size, from which the next Bind starts again.
 */
#include "engine/render/RenderTexture.hpp"

#include <stdexcept>

#include "Gl.hpp"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name) : depthBits_(depthBits) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("RenderTexture: bad size for '" + name + "'");
    width_ = width;
    height_ = height;
    name_ = std::move(name);
}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Release() {
    // Names from another generation are forgotten without a delete call, since the same numbers
    // may by now belong to different objects.
    if (fbo_ && generation_ == gl::Generation() && gl::Available()) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &color_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
    }
    fbo_ = color_ = depth_ = 0;
}

void RenderTexture::Resize(int width, int height) {
    if (width == width_ && height == height_) return;
    Release();
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

bool RenderTexture::Bind() {
    if (!gl::Available()) return false;
    if (fbo_ && generation_ != gl::Generation()) fbo_ = color_ = depth_ = 0;
    if (!fbo_) {
        generation_ = gl::Generation();
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps; with only level 0 present the texture
        // would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        AttachDepth();
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("render texture '" + name_ + "' is not a complete framebuffer");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Covers a framebuffer that outlived ReleaseDepth. It must follow the bind above, because
    // AttachDepth attaches to whichever framebuffer is bound.
    if (depthBits_ > 0 && !depth_) AttachDepth();
    return true;
}

void RenderTexture::AttachDepth() {
    if (depthBits_ <= 0) return;
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Any positive depthBits gives the same format, so 16 and 24 both get 24 depth bits and 8
    // stencil bits.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void RenderTexture::ReleaseDepth() {
    if (!depth_ || !fbo_ || generation_ != gl::Generation() || !gl::Available()) return;
    GLint bound = 0;
    // The caller's framebuffer is remembered and put back, so this can run between other draws.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Deleting a renderbuffer detaches it only from the bound framebuffer, hence the bind and
    // explicit detach first.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    glDeleteRenderbuffers(1, &depth_);
    depth_ = 0;
}

void RenderTexture::Update(int x, int y, int w, int h, const void* pixels) {
    if (!Bind()) return;
    glBindTexture(GL_TEXTURE_2D, color_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The default framebuffer is left bound, whatever was bound before, so a caller drawing
    // elsewhere must bind its target again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

uint32_t RenderTexture::handle() const { return fbo_ && generation_ == gl::Generation() ? color_ : 0; }

std::vector<uint8_t> RenderTexture::ReadPixels() {
    std::vector<uint8_t> px;
    if (!Bind()) return px;
    // Four bytes a pixel without row padding: 64 by 32 gives 8192 bytes.
    px.resize(size_t(width_) * size_t(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Cameras draw into render textures upside down in GL terms, so row 0 is the
    // top of the picture, as for every other texture.
    return px;
}

}  // namespace engine
