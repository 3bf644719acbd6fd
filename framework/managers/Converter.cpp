/*
 * Converts render targets and textures into CPU-side textures or PNG bytes. The overloads taking a
 * path look the texture up first, then share the code of those taking an object. The concrete
 * type, found by dynamic_cast, decides whether pixels are read back from the target or taken from
 * the texture's own copy.
 */
#include "framework/managers/Converter.hpp"

#include <stdexcept>
#include <string>

#include "engine/platform/Png.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture2D.hpp"
#include "framework/managers/Registries.hpp"

namespace vantor::framework {

std::shared_ptr<engine::Texture2D> Converter::ConvertRenderTexture2Texture2D(engine::RenderTexture& rt) {
    std::vector<uint8_t> pixels = rt.ReadPixels();
    if (pixels.empty())
        throw std::runtime_error("Render texture <b>" + rt.name() + "</b> has no pixels to read without graphics.");
    return std::make_shared<engine::Texture2D>(rt.width(), rt.height(), std::move(pixels), rt.name());
}

std::shared_ptr<engine::Texture2D> Converter::ConvertRenderTexture2Texture2D(std::string_view path) {
    auto texture = TexturesManager::GetTextureByName(path);
    // A null lookup result also fails this cast, and so ends in the same exception as an
    // unsupported kind.
    if (auto* rt = dynamic_cast<engine::RenderTexture*>(texture.get())) return ConvertRenderTexture2Texture2D(*rt);
    throw std::invalid_argument(unsupportedMessage);
}

// Empty pixels are passed on to the encoder, not turned into an exception as in
// ConvertRenderTexture2Texture2D, so callers should check for an empty result.
std::vector<uint8_t> Converter::ConvertRenderTexture2Bitmap(engine::RenderTexture& rt) {
    return engine::EncodePng(rt.ReadPixels(), rt.width(), rt.height());
}

std::vector<uint8_t> Converter::ConvertTexture2D2Bitmap(const engine::Texture2D& texture) {
    return engine::EncodePng(texture.pixels(), texture.width(), texture.height());
}

std::vector<uint8_t> Converter::ConvertTexture2Bitmap(engine::Texture& texture) {
    if (auto* rt = dynamic_cast<engine::RenderTexture*>(&texture)) return ConvertRenderTexture2Bitmap(*rt);
    if (auto* plain = dynamic_cast<engine::Texture2D*>(&texture)) return ConvertTexture2D2Bitmap(*plain);
    // Reached by kinds that are neither of the two, as they offer no pixels to encode.
    throw std::invalid_argument(unsupportedMessage);
}

std::vector<uint8_t> Converter::ConvertTexture2Bitmap(std::string_view path) {
    auto texture = TexturesManager::GetTextureByName(path);
    return ConvertTexture2Bitmap(*texture);
}

}  // namespace vantor::framework
