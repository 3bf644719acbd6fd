#pragma once
// A scenery or track piece drawn from a mesh. Its box collider is off whenever it is
// taken from the pool; only the blocks controller switches it on as recorded, so track
// pieces collide and scenery never does.
#include "game/generation/GenerationElement.hpp"

namespace engine {
class MeshFilter;
class BoxCollider;
}  // namespace engine

namespace vantor::application::generation {

class StaticGenerationElement : public GenerationElement {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.StaticGenerationElement"; }

    // A course in view holds up to about 390 pieces (the longest levels): the pool
    // makes that many up front, each with its components, so a race makes none.
    int GetPoolStartElementsCount() const override { return 400; }
    void OnPooledCopyMade() override { AwakeEntity(); }
    void OnCreate() override;
    void SetBlockInfo(const BlockData& data, int index) override;
    virtual void SetShadowsInfo(const BlockData::ShadowsInfo& info);
    virtual void SetMeshInfo(const BlockData::StaticGenerationElementData& record);
    virtual void SetColliderInfo(const BlockData& data, int index);

    engine::MeshFilter* meshFilter() const { return meshFilter_; }
    engine::BoxCollider* boxCollider() const { return boxCollider_; }

protected:
    void AwakeEntity() override;

private:
    engine::MeshFilter* meshFilter_ = nullptr;
    engine::BoxCollider* boxCollider_ = nullptr;
    std::vector<std::shared_ptr<engine::Material>> materials_;  // scratch for SetMeshInfo
};

}  // namespace vantor::application::generation
