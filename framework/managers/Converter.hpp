#pragma once
// Pictures for sharing: render targets and textures as PNG bytes.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class RenderTexture;
class Texture;
}  // namespace engine

namespace vantor::framework {

class Converter {
public:
    // The render target's pixels as PNG; empty without GL.
    static std::vector<uint8_t> ConvertRenderTexture2Bitmap(engine::RenderTexture& renderTexture);
    // A texture: a render target is read back; any other kind throws the converter's
    // message, since plain textures keep no pixels on the CPU.
    static std::vector<uint8_t> ConvertTexture2Bitmap(engine::Texture& texture);
};

}  // namespace vantor::framework
