// Stands in for engine/render's texture and overlay symbols while the UI is tested on
// its own: textures keep their size only, as they do without a GL context.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/render/Draw2D.hpp"
#include "engine/render/Texture.hpp"

namespace engine {
namespace {
class SizeOnlyTexture : public Texture {
public:
    SizeOnlyTexture(int w, int h, std::string name) {
        width_ = w;
        height_ = h;
        name_ = std::move(name);
    }
    void Update(int, int, int, int, const void*) override {}
    uint32_t handle() const override { return 0; }
};
std::vector<Overlay*>& Overlays() {
    static std::vector<Overlay*> list;
    return list;
}
}  // namespace

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat, const void*, TextureFilter,
                                         std::string name) {
    return std::make_shared<SizeOnlyTexture>(width, height, std::move(name));
}
std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, TextureFilter) {
    throw std::runtime_error("Cannot load " + path + ": no renderer in this test");
}
const std::shared_ptr<Texture>& Texture::White() {
    static std::shared_ptr<Texture> white = Create(1, 1, TextureFormat::RGBA8, nullptr);
    return white;
}
void AddOverlay(Overlay& overlay) { Overlays().push_back(&overlay); }
void RemoveOverlay(Overlay& overlay) {
    auto& l = Overlays();
    l.erase(std::remove(l.begin(), l.end(), &overlay), l.end());
}
}  // namespace engine
