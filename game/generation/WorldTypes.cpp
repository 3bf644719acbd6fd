/*
 * Makes the course's types creatable by name and tells the mesh and material libraries where to
 * look. The two functions are independent of each other, but each has to run before anything
 * relies on what it sets up.
 */
#include "game/generation/WorldTypes.hpp"

#include "engine/io/ComponentRegistry.hpp"
#include "engine/io/Resources.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "game/entities/Cycler.hpp"
#include "game/entities/RagDollPart.hpp"
#include "game/generation/AlphaPlane.hpp"
#include "game/generation/Gap.hpp"
#include "game/generation/StaticGenerationElement.hpp"
#include "game/generation/Tribune.hpp"
#include "game/generation/TribuneViewer.hpp"

namespace vantor::application::generation {

void RegisterWorldTypes() {
    using framework::NodeTypes;
    NodeTypes::Register<StaticGenerationElement>();
    NodeTypes::Register<Gap>();
    NodeTypes::Register<Tribune>();
    NodeTypes::Register<TribuneViewer>();
    NodeTypes::Register<AlphaPlane>();
    NodeTypes::Register<entities::RagDollPart>();
    // The cyclers go to the component registry with their names written out, so renaming a class
    // here leaves the name that data uses unchanged.
    engine::ComponentRegistry::Register<entities::PositionCycler>("Vantor.Application.Entities.PositionCycler");
    engine::ComponentRegistry::Register<entities::RotationCycler>("Vantor.Application.Entities.RotationCycler");
    engine::ComponentRegistry::Register<entities::ScaleCycler>("Vantor.Application.Entities.ScaleCycler");
}

// The roots are converted to strings and passed on as they stand now; roots added later reach the
// libraries only through another call.
void UseResourceRootsForMeshesAndMaterials() {
    std::vector<std::string> roots;
    for (const auto& r : engine::Resources::Roots()) roots.push_back(r.string());
    engine::MeshLibrary::SetSearchRoots(roots);
    engine::Material::SetSearchRoots(roots);
}

}  // namespace vantor::application::generation
