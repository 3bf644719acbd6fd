#include "Gl.hpp"

#include "engine/platform/Platform.hpp"

namespace engine::gl {

bool Available() { return Platform::GraphicsPlatform() != nullptr; }
uint32_t Generation() { return Platform::GraphicsGeneration(); }

bool IsEs() {
    Platform* p = Platform::GraphicsPlatform();
    return p && p->glesContext();
}

const char* ShaderPrelude() {
    // One shader body for both profiles: only the version line and default precisions
    // differ between desktop 3.3 core and ES 3.0.
    if (IsEs())
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

}  // namespace engine::gl
