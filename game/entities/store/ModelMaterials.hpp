#pragma once
// The materials a model's parts ask for, one per sub-mesh, with the racers' tinted
// material for parts that name none (pole skins and icons draw through this).
#include <memory>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace vantor::application::store {

// Into `mats` (cleared first), for a caller that keeps its list.
inline void ModelMaterials(const engine::Mesh& mesh, std::vector<std::shared_ptr<engine::Material>>& mats,
                           const char* fallback = "Character") {
    mats.clear();
    auto plain = engine::Material::TryFind(fallback);
    for (size_t i = 0; i < mesh.subMeshCount(); ++i) {
        const std::string& hint = mesh.subMesh(i).material;
        auto m = hint.empty() ? nullptr : engine::Material::TryFind(hint);
        mats.push_back(m ? m : plain);
    }
}

inline std::vector<std::shared_ptr<engine::Material>> ModelMaterials(const engine::Mesh& mesh,
                                                                     const char* fallback = "Character") {
    std::vector<std::shared_ptr<engine::Material>> mats;
    ModelMaterials(mesh, mats, fallback);
    return mats;
}

}  // namespace vantor::application::store
