#include "framework/managers/Converter.hpp"

#include <stdexcept>

#include "engine/render/RenderSystem.hpp"
#include "engine/render/RenderTexture.hpp"

namespace vantor::framework {

std::vector<uint8_t> Converter::ConvertRenderTexture2Bitmap(engine::RenderTexture& rt) {
    return engine::EncodePng(rt.ReadPixels(), rt.width(), rt.height());
}

std::vector<uint8_t> Converter::ConvertTexture2Bitmap(engine::Texture& texture) {
    if (auto* rt = dynamic_cast<engine::RenderTexture*>(&texture)) return ConvertRenderTexture2Bitmap(*rt);
    throw std::invalid_argument("Converter can process only <b>RenderTexture</b> or <b>Texture2D</b>.");
}

}  // namespace vantor::framework
