#pragma once
// Pictures for sharing: render targets and textures as CPU-side textures and PNG bytes.
// Textures named by path are found through TexturesManager.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class RenderTexture;
class Texture;
class Texture2D;
}  // namespace engine

namespace vantor::framework {

class Converter {
public:
    static constexpr const char* unsupportedMessage =
        "Converter can process only <b>RenderTexture</b> or <b>Texture2D</b>.";

    // A new texture of the same size holding the render target's pixels (the target is
    // bound to read them). Without GL there are no pixels: std::runtime_error naming it.
    static std::shared_ptr<engine::Texture2D> ConvertRenderTexture2Texture2D(engine::RenderTexture& renderTexture);
    // The same for the render target registered under `path`; a texture of another
    // kind throws the converter's message.
    static std::shared_ptr<engine::Texture2D> ConvertRenderTexture2Texture2D(std::string_view path);
    // PNG bytes of a render target (empty without GL) or of a texture's kept pixels.
    static std::vector<uint8_t> ConvertRenderTexture2Bitmap(engine::RenderTexture& renderTexture);
    static std::vector<uint8_t> ConvertTexture2D2Bitmap(const engine::Texture2D& texture);
    // A render target is read back, a Texture2D encoded directly; any other kind (a
    // GPU-only texture keeps no pixels) throws std::invalid_argument with the
    // converter's message.
    static std::vector<uint8_t> ConvertTexture2Bitmap(engine::Texture& texture);
    static std::vector<uint8_t> ConvertTexture2Bitmap(std::string_view path);
};

}  // namespace vantor::framework
