#pragma once
// A self-contained showcase scene for the screen tests: a lit
// low-poly course of platforms over a meadow with trees, clouds, a saw, a wall,
// coins, racers with a trail, dust and sparks, a laser with its light, shadows and
// fog into the sky. Knows nothing of the game.
//
// UI hook: whatever overlay a caller registers (engine::AddOverlay) is drawn over the
// demo; RenderDemoOptions::decorate runs once the scene exists, for adding it.
#include <functional>
#include <string>

#include "engine/core/World.hpp"

namespace engine {

class Camera;

struct RenderDemoOptions {
    std::string assetsRoot;  // the folder holding Materials/ and Models/
    std::function<void(World&, Camera&)> decorate;
};

struct RenderDemoScene {
    Camera* camera = nullptr;
    GameObject* player = nullptr;
    GameObject* root = nullptr;
};

// Builds the scene into `world`. The scene animates from frame 0: run ~60 frames for
// dust and the trail to build up.
RenderDemoScene BuildRenderDemo(World& world, const RenderDemoOptions& options);

}  // namespace engine
