#pragma once
// A location: a scenery set with its own decoration blocks, fog and mesh variants.
// Stored as YAML under "Locations/<name>.yaml":
//   locationIndex: 0
//   generationEnvironmentOffset: [0, 0, 0]
//   generationEnvironmentDistance: 240
//   cleaningEnvironmentDistance: 60
//   fogOffset: [4, -6]          # x: pushed from the camera, y: height below which it thickens
//   fogIntensity: [40, 150]     # amount from near to far
//   fogColorLerp: [20, 120]     # colour from startColor (near) to endColor (far)
//   decorations: [Environment.Meadow.0, Environment.Meadow.1]
#include <string>
#include <vector>

#include "engine/io/DataNode.hpp"
#include "engine/math/Math.hpp"

namespace vantor::application::generation {

class BlockData;

struct Location {
    std::string name;
    std::string file;
    int locationIndex = 0;
    engine::Vector3 generationEnvironmentOffset{0.0f};
    float generationEnvironmentDistance = 200.0f;
    float cleaningEnvironmentDistance = 60.0f;
    engine::Vector2 fogOffset{0.0f};
    engine::Vector2 fogIntensity{0.0f};
    engine::Vector2 fogColorLerp{0.0f};
    std::vector<BlockData*> decorations;
    std::vector<std::string> decorationNames;

    static Location FromNode(const engine::DataNode& root, std::string name, std::string file);
};

// A colour scheme of one location. Stored as YAML under "ColorSchemes/<name>.yaml"
// with every field below; colours as "#RRGGBB".
struct Scheme {
    std::string name;
    int locationIndex = 0;
    int schemeIndex = 0;
    engine::Color skyColor, equatorColor, groundColor;
    engine::Color directionalLightColor;
    float directionalIntensity = 1.0f;
    engine::Color fogStartColor, fogEndColor;
    engine::Color platformsColor, decorationsColor, floorColor;
    engine::Color trunkColor, crownColor, flareColor;

    static Scheme FromNode(const engine::DataNode& root, std::string name);
};

}  // namespace vantor::application::generation
