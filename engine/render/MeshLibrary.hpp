#pragma once
// Meshes by name: the built-in shapes ("Cube", "Sphere", "Cylinder", "Capsule",
// "Plane", "Quad"), meshes registered by code, and composite models read from
// assets/Models/<name>.yaml on first use.
//
// Model file: a list of parts, each one procedural shape with its own transform and
// colour; parts that name a material form a sub-mesh drawn with it.
//   parts:
//     - shape: cylinder          # box roundedBox cylinder cone sphere capsule torus
//       radius: 0.2              #   ramp saw extrude model
//       height: 1.6
//       segments: 6
//       position: [0, 0.8, 0]
//       rotation: [0, 0, 0]      # Euler degrees
//       scale: 1                 # a number or [x, y, z]
//       color: "#8A5A3B"
//       material: Background.Tree.Trunk
// Shape fields: size [x,y,z] (box, roundedBox, ramp), radius, height, segments,
// rings (sphere), tube and sides (torus), thickness, teeth, toothDepth (saw),
// outline [[x,y],...] and depth (extrude), name (model: another model file).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.hpp"

namespace engine {

class MeshLibrary {
public:
    // Throws std::runtime_error "Mesh '<name>' not found ..." for an unknown name.
    static std::shared_ptr<Mesh> Find(const std::string& name);
    static std::shared_ptr<Mesh> TryFind(std::string_view name);
    static void Register(const std::string& name, std::shared_ptr<Mesh> mesh);
    // Folders searched (each holding a Models/ folder); the first wins.
    static void SetSearchRoots(std::vector<std::string> roots);
    // Every model file in the search roots plus everything registered, loaded now.
    static std::vector<std::string> Names();
    static void ClearRegistry();
    // Reads one model file. Bad parts warn naming the file, part and field and are
    // left out; a file that is not a model at all gives an empty mesh and a warning.
    static std::shared_ptr<Mesh> LoadModel(const std::string& path, const std::string& name);
};

}  // namespace engine
