/*
 * Holds the one quality record that all callers share and modify.
 */
#include "engine/render/RenderQuality.hpp"

namespace engine {

RenderQuality& RenderQuality::Current() {
    // Built on the first call, with the header's defaults.
    static RenderQuality q;
    return q;
}

}  // namespace engine
