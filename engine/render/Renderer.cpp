/*
 * Registers live renderers for drawing and simulation, and tracks which of their materials are
 * private copies. OnLiveChanged drives entry to and exit from the registry. Two parallel lists
 * hold the materials and their ownership flags, so every change to one must keep the other the
 * same length. Setting shared materials clears the flags, and asking for an editable material
 * makes a copy and sets its flag. Property block colours are cached apart from the block for quick
 * reading per instance.
 */
#include "engine/render/Renderer.hpp"

#include "RenderRegistry.hpp"

namespace engine {

RenderRegistry& RenderRegistry::Get() {
    static RenderRegistry r;
    return r;
}

void RenderRegistry::Enter(Renderer& r) {
    Get().renderers.Add(&r, r.slot_);
    if (r.simulates_) Get().simulated.Add(&r, r.simSlot_);
}

void RenderRegistry::Leave(Renderer& r) {
    Get().renderers.Remove(r.slot_);
    // Runs for renderers that do not simulate too, so Remove has to accept the slot of one that
    // was not added.
    Get().simulated.Remove(r.simSlot_);
}

// The registry holds plain pointers, so the renderer must leave before its memory goes.
Renderer::~Renderer() { RenderRegistry::Leave(*this); }

void Renderer::OnLiveChanged(bool live) {
    if (live)
        RenderRegistry::Enter(*this);
    else
        RenderRegistry::Leave(*this);
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    // The result is a reference, so the empty case needs an object that outlives the call.
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        ownMaterial_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        ownMaterial_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownMaterial_.assign(materials_.size(), false);
}

void Renderer::AssignSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
    materials_.assign(materials.begin(), materials.end());
    ownMaterial_.assign(materials_.size(), false);
}

void Renderer::ReserveMaterials(size_t count) {
    materials_.reserve(count);
    ownMaterial_.reserve(count);
}

Material& Renderer::material() {
    if (materials_.empty()) {
        materials_.push_back(std::make_shared<Material>());
        ownMaterial_.push_back(true);
    }
    if (!materials_[0]) materials_[0] = std::make_shared<Material>();
    // The flag makes the copy happen once; later calls return the same material, until a shared
    // one is set again.
    if (!ownMaterial_[0]) {
        materials_[0] = materials_[0]->Instantiate();
        ownMaterial_[0] = true;
    }
    return *materials_[0];
}

std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    // Null entries stay null here, whereas material() fills an empty first entry with a default
    // material.
    for (size_t i = 0; i < materials_.size(); ++i)
        if (!ownMaterial_[i] && materials_[i]) {
            materials_[i] = materials_[i]->Instantiate();
            ownMaterial_[i] = true;
        }
    return materials_;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    block_ = block;
    // Flags from the previous block are cleared first, or its colours would go on overriding the
    // material. A block with only BaseColor ends with blockBase_ true and the other two false.
    blockBase_ = blockFinal_ = blockExtras_ = false;
    for (auto& [id, v] : block_.sheet().items()) {
        if (id == shaderid::BaseColor) {
            blockBase_ = true;
            blockBaseColor_ = v.value;
        } else if (id == shaderid::FinalColor) {
            blockFinal_ = true;
            blockFinalColor_ = v.value;
        } else {
            blockExtras_ = true;
        }
    }
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }

void Renderer::ClearPropertyBlock() { SetPropertyBlock(MaterialPropertyBlock()); }

Vector4 Renderer::InstanceBaseColor(const Material& m) const { return blockBase_ ? blockBaseColor_ : m.baseColor(); }
Vector4 Renderer::InstanceFinalColor(const Material& m) const {
    return blockFinal_ ? blockFinalColor_ : m.finalColor();
}

}  // namespace engine
