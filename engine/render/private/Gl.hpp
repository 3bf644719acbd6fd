#pragma once
// Private to engine/render: the GL loader and the question every GL call asks first,
// "is there a context?". Plain headless runs have none, and then nothing is called.
#ifndef LEAPLINE_ENGINE_RENDER_PRIVATE
#error "engine/render/private/ is for engine/render only: include its public headers instead"
#endif
#include <epoxy/gl.h>

#include <cstdint>

namespace engine::gl {

// A GL context is current (a window or SDL's offscreen driver).
bool Available();
// The context generation GPU objects were made under; names from an older one are dead.
uint32_t Generation();
bool IsEs();
// "#version ..." plus precision lines for the current context.
const char* ShaderPrelude();

// A GL name that belongs to one context generation.
struct Name {
    uint32_t id = 0;
    uint32_t generation = 0;
    bool Live() const { return id != 0 && generation == Generation() && Available(); }
};

}  // namespace engine::gl
