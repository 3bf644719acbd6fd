#pragma once
// What every visible component shares: materials (shared or the renderer's own copy),
// a property block that overrides shared values for this renderer alone, shadow
// casting, and its world bounds. A renderer draws while it is live (its object active
// in the hierarchy and the renderer enabled): SetEnabled(false) hides it.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/Bounds.hpp"
#include "engine/render/Material.hpp"

namespace engine {

enum class ShadowCastingMode : uint8_t { Off,
                                         On,
                                         TwoSided,
                                         ShadowsOnly };

class Renderer : public Component {
public:
    void VisitFields(FieldVisitor& v) override;
    ~Renderer() override;
    std::string_view TypeName() const override { return "Renderer"; }

    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The same, copied into the list this renderer has (no allocation once it is big
    // enough): for pooled objects given their materials again and again.
    void AssignSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials);
    // Room for this many materials, so assigning up to that many takes nothing from the heap.
    void ReserveMaterials(size_t count);
    // Room for a property block of this many values (SetPropertyBlock copies into it).
    void ReservePropertyBlock(size_t count) { block_.Reserve(count); }
    // This renderer's own copy of its first material, made on first use; changing it
    // changes this renderer only.
    Material& material();
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>>& materials();

    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    bool hasPropertyBlock() const { return !block_.isEmpty(); }
    void ClearPropertyBlock();
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    // Tie-break for transparent things at the same distance.
    int sortingOrder = 0;

    // World-space box around what is drawn (the node's size).
    virtual Bounds bounds() const = 0;

    // Renderer's side.
    enum class Kind : uint8_t { Mesh,
                                Skinned,
                                Particles,
                                Trail,
                                Line };
    virtual Kind kind() const = 0;
    // Particles and trails advance once per frame after LateUpdate.
    virtual void Simulate(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    bool simulates() const { return simulates_; }
    // Colours passed per instance: the block's when it sets them, else the material's.
    Vector4 InstanceBaseColor(const Material& m) const;
    Vector4 InstanceFinalColor(const Material& m) const;
    // The block sets something besides the two instance colours.
    bool blockHasExtras() const { return blockExtras_; }

protected:
    explicit Renderer(bool simulates = false) : simulates_(simulates) {}
    void OnLiveChanged(bool live) override;

private:
    friend class RenderRegistry;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> ownMaterial_;
    MaterialPropertyBlock block_;
    bool blockBase_ = false, blockFinal_ = false, blockExtras_ = false;
    Vector4 blockBaseColor_{1.0f}, blockFinalColor_{1.0f, 1.0f, 1.0f, 0.0f};
    bool simulates_ = false;
    int slot_ = -1, simSlot_ = -1;
};

}  // namespace engine
