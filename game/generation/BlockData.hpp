#pragma once
// game/generation: level and block records, the course generators and the course
// elements they place. A block is a recorded layout of scenery pieces (meshes drawn
// with a material, colliding only on the track) and course elements taken from pools
// by class name, with a length and a height; a level is an ordered list of blocks.
//
// Stored as YAML text under "GenerationData/<folder>/<name>.yaml":
//   settings: {length: 30, height: 2, ringsAmount: 0}
//   staticGenerationElementsData:
//     - transformInfo: {position: [0, 0, 15], rotation: [0, 0, 0], scale: [12, 4, 30], layer: Ground}
//       collidersInfo: {isEnabled: true, isTrigger: false, center: [0, -0.5, 0], size: [1, 1, 1]}
//       shadowsInfo: {shadowCastingMode: On}
//       meshName: Platform.loc_0      # "loc_0" is replaced by the current location's tag
//       material: Platforms            # empty: the materials the model names
//   dynamicGenerationElementData:
//     - transformInfo: {position: [0, -3, 15]}
//       obstacleTypeString: Vantor.Application.Generation.Gap
//       cyclersData:
//         - {name: Viewer, cyclerTypeString: ..., startDelay: 0, delayBetweenCycles: 0.2,
//            points: [{isAdditive: true, vector: [0, 0.4, 0], time: 0.25, ease: OutQuad}]}
// Rotations are written as Euler degrees (Z, then X, then Y) or as a quaternion
// [x, y, z, w]; layers by name or number.
#include <memory>
#include <string>
#include <vector>

#include "engine/io/DataNode.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Renderer.hpp"
#include "game/generation/CyclerData.hpp"

namespace engine {
class Material;
}

namespace vantor::application::generation {

class BlockData {
public:
    struct Settings {
        float length = 0.0f;
        float height = 0.0f;
        int ringsAmount = 0;
    };
    struct TransformInfo {
        engine::Vector3 position{0.0f};
        engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Vector3 scale{1.0f};
        int layer = 0;
    };
    struct CollidersInfo {
        bool isEnabled = false;
        bool isTrigger = false;
        engine::Vector3 center{0.0f};
        engine::Vector3 size{0.0f};
    };
    struct ShadowsInfo {
        engine::ShadowCastingMode shadowCastingMode = engine::ShadowCastingMode::Off;
    };
    struct StaticGenerationElementData {
        TransformInfo transformInfo;
        CollidersInfo collidersInfo;
        ShadowsInfo shadowsInfo;
        std::string meshName;
        std::string materialName;
        // Resolved from materialName when the block is loaded into the game; null keeps
        // the materials the model itself names.
        std::shared_ptr<engine::Material> material;
        int line = 0;
    };
    using CyclerData = generation::CyclerData;
    struct DynamicGenerationElementData {
        TransformInfo transformInfo;
        std::vector<CyclerData> cyclersData;
        std::string obstacleTypeString;
        int line = 0;
    };

    std::string name;
    std::string file;  // for messages: "assets/GenerationData/Blocks/Block.Gap.yaml"
    Settings settings;
    std::vector<StaticGenerationElementData> staticGenerationElementsData;
    std::vector<DynamicGenerationElementData> dynamicGenerationElementData;

    // Reads a block; bad values throw a DataError naming file, line and key.
    static BlockData FromNode(const engine::DataNode& root, std::string name, std::string file);
    // Loads "GenerationData/<folder>/<name>".
    static BlockData Load(const std::string& folder, const std::string& name);
    // Every block of a folder, in resource (name) order.
    static std::vector<std::unique_ptr<BlockData>> LoadFolder(const std::string& folder);

    // The three settings and the two element arrays.
    void CopyInfoFrom(const BlockData& reference);
    // Looks every material up by name (throws naming the block and the material).
    void ResolveMaterials();
};

engine::ShadowCastingMode ParseShadowCastingMode(const engine::DataNode& node);

}  // namespace vantor::application::generation
