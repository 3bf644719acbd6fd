/*
 * Holds one GL texture name with the format and filter needed to allocate it again, for the
 * functions behind Texture::Create.
 */
#pragma once
// Private to engine/render: the GL side of Texture.
#ifndef LEAPLINE_ENGINE_RENDER_PRIVATE
#error "engine/render/private/ is for engine/render only: include its public headers instead"
#endif
#include "Gl.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class GlTexture : public Texture {
public:
    GlTexture(int w, int h, TextureFormat format, TextureFilter filter, std::string name);
    ~GlTexture() override;
    void Update(int x, int y, int w, int h, const void* pixels) override;
    uint32_t handle() const override;
    void Upload(const void* pixels);
    TextureFormat format() const { return format_; }

protected:
    // Valid only under the context generation it was made in; test Live() before use.
    gl::Name tex_;
    TextureFormat format_;
    TextureFilter filter_;
};

}  // namespace engine
