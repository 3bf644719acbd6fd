#pragma once
// Materials: a shader and its named values. Shared materials are found by name
// (assets/Materials/<name>.yaml, loaded on first use and kept); changing a shared
// material changes every renderer that uses it, an instance copy changes one.
//
// File format (YAML):
//   shader: Lit                # Lit, Unlit, Particles, Hidden/Custom/ScreenHole
//   _BaseColor: "#7FD1FF"      # any "_Name": a colour text, a number or [x, y, z, w]
//   _FinalColor: "#FFFFFF00"
//   _BaseMap: Sprites/dot.png  # a texture path below the assets folder
//   renderQueue: 2000          # optional; 3000 when transparent
//   transparent: false         # alpha-blended, drawn after opaque things, back to front
//   blend: alpha               # alpha or additive (transparent only)
//   cull: back                 # back, front or off
//   zWrite: true
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.hpp"
#include "engine/render/ShaderProperties.hpp"

namespace engine {

class Texture;

enum class BlendMode : uint8_t { Alpha,
                                 Additive };
enum class CullMode : uint8_t { Back,
                                Front,
                                Off };

class Material {
public:
    static constexpr int GeometryQueue = 2000;
    static constexpr int TransparentQueue = 3000;

    explicit Material(std::string shader = "Lit", std::string name = {});

    // The shared material of that name: registered, or loaded from the materials
    // folder. Throws std::runtime_error "Material '<name>' not found ..." otherwise.
    static std::shared_ptr<Material> Find(const std::string& name);
    // Null instead of throwing.
    static std::shared_ptr<Material> TryFind(std::string_view name);
    static void Register(const std::string& name, std::shared_ptr<Material> material);
    // Folders searched by Find (each holding a Materials/ folder); the first wins.
    static void SetSearchRoots(std::vector<std::string> roots);
    // Forgets every shared material (tests).
    static void ClearRegistry();
    // How many shared materials are registered or loaded; each one given to `visit`.
    static size_t SharedCount();
    static void VisitShared(const std::function<void(const std::shared_ptr<Material>&)>& visit);
    // Reads one material file; bad fields warn with the file and field and keep defaults.
    static std::shared_ptr<Material> Load(const std::string& path, const std::string& name);

    // A copy the caller owns (a renderer's own material).
    std::shared_ptr<Material> Instantiate() const;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader);

    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const;
    void SetVector(std::string_view property, const Vector4& v);
    Vector4 GetVector(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // "_BaseColor", the colour the game's colour and fade calls change.
    Color color() const { return GetColor("_BaseColor"); }
    void SetColor(const Color& c) { SetColor("_BaseColor", c); }

    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int q) { renderQueue_ = q; }
    bool transparent() const { return transparent_; }
    void SetTransparent(bool t);
    BlendMode blend() const { return blend_; }
    void SetBlend(BlendMode b) { blend_ = b; }
    CullMode cull() const { return cull_; }
    void SetCull(CullMode c) { cull_ = c; }
    bool zWrite() const { return zWrite_; }
    void SetZWrite(bool z) { zWrite_ = z; }

    const PropertySheet& properties() const { return properties_; }
    // Colours the renderer passes per instance (fast path, read without lookups).
    const Vector4& baseColor() const { return baseColor_; }
    const Vector4& finalColor() const { return finalColor_; }

private:
    void Changed(int id, const ShaderValue& v);

    std::string name_;
    std::string shader_;
    PropertySheet properties_;
    Vector4 baseColor_{1.0f};
    Vector4 finalColor_{1.0f, 1.0f, 1.0f, 0.0f};
    int renderQueue_ = GeometryQueue;
    bool transparent_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    CullMode cull_ = CullMode::Back;
    bool zWrite_ = true;
};

// Per-renderer overrides that leave the shared material untouched (flashes, fades of
// one object among many with the same material).
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view property, const Color& c);
    void SetFloat(std::string_view property, float v);
    void SetVector(std::string_view property, const Vector4& v);
    void SetTexture(std::string_view property, std::shared_ptr<Texture> t);
    Color GetColor(std::string_view property) const;
    float GetFloat(std::string_view property) const;
    Vector4 GetVector(std::string_view property) const;
    bool HasProperty(std::string_view property) const;
    bool isEmpty() const { return sheet_.empty(); }
    void Clear() { sheet_.Clear(); }
    // Room for this many values, so setting up to that many takes nothing from the heap.
    void Reserve(size_t count) { sheet_.Reserve(count); }
    const PropertySheet& sheet() const { return sheet_; }

private:
    PropertySheet sheet_;
};

}  // namespace engine
