#pragma once
// Registers the course's classes (elements, cyclers, stands) under the full names that
// templates and block data use, and points the mesh and material libraries at the
// resource roots.
namespace vantor::application::generation {

void RegisterWorldTypes();
void UseResourceRootsForMeshesAndMaterials();

}  // namespace vantor::application::generation
