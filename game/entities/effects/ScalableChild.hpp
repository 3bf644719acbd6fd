/*
 * Declares a node that fades through a material property block, either its own or one lent by
 * another object. The material itself is left alone, so others drawn with it keep their colour.
 */
#pragma once
// The ghost copy of a collected ring or a cleared plank bar: it grows and fades out.
#include "engine/render/Material.hpp"
#include "framework/entities/Node.hpp"

namespace engine {
class MeshRenderer;
}

namespace vantor::application::entities {

class ScalableChild : public framework::Node {
public:
    static constexpr std::string_view materialMainColorName = "_BaseColor";
    float childAnimationTime = 0.8f;
    engine::Vector3 finishScale{1.3f};

    std::string_view TypeName() const override { return "Vantor.Application.Entities.ScalableChild"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void CreateCache();
    // The block is borrowed, not owned: it must outlive its use here. Null goes back to own_.
    void SetMpBlock(engine::MaterialPropertyBlock* block) { shared_ = block; }
    void OnReset() override;
    void StartAnimation();

private:
    // Fading through a lent block writes the colour into the lender's block too.
    engine::MaterialPropertyBlock& block() { return shared_ ? *shared_ : own_; }
    void Apply();
    engine::MaterialPropertyBlock own_;
    engine::MaterialPropertyBlock* shared_ = nullptr;
    engine::MeshRenderer* meshRenderer_ = nullptr;
    bool cached_ = false;
};

}  // namespace vantor::application::entities
