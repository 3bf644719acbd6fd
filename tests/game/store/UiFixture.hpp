#pragma once
// A world for the counter and store screens: every game type registered, the real
// templates and pools, tweens stepped by hand as frames would step them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/LayerSettings.hpp"
#include "engine/io/Resources.hpp"
#include "engine/ui/SpriteAtlas.hpp"
#include "engine/tween/TweenManager.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "framework/managers/TweensManager.hpp"
#include "game/Startup.hpp"
#include "game/generation/WorldTypes.hpp"
#include "game/managers/AdManager.hpp"
#include "game/managers/ModelsRendererManager.hpp"
#include "game/managers/StatesManager.hpp"
#include "tests/game/store/StoreFixture.hpp"

namespace store_test {

class UiTest : public ItemsTest {
protected:
    static void SetUpTestSuite() {
        static bool once = false;
        if (once) return;
        once = true;
        engine::LayerSettings::Load();
        vantor::application::Startup::RegisterTypes();
        // Entries into Menu and Finish complete through the ad rules (no publisher here:
        // they complete at once).
        vantor::application::managers::AdManager::Initialise();
        vantor::application::generation::UseResourceRootsForMeshesAndMaterials();
        if (auto atlas = engine::Resources::Find("Sprites", "atlas", ".json"))
            engine::SpriteAtlas::SetDefault(engine::SpriteAtlas::Load(atlas->path.parent_path().string()));
    }

    void SetUp() override {
        ItemsTest::SetUp();
        engine::Random::Global().Seed(11);
        engine::Time::Reset();
        world = std::make_unique<engine::World>();
        vantor::framework::TweensManager::Initialise(*world);
        vantor::framework::PoolsManager::Initialise();
    }

    void TearDown() override {
        vantor::framework::PoolsManager::Clear();
        vantor::application::managers::ModelsRendererManager::Clear();
        engine::Tweens::KillAll();
        world.reset();
        vantor::application::managers::StatesManager::ResetForTests();
        ItemsTest::TearDown();
    }

    // Frames of `dt` seconds: the tweens advance as in the game's loop.
    static void Step(float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0.0f; t < seconds - 1e-5f; t += dt) {
            engine::Time::BeginFrame(dt);
            engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        }
    }

    std::unique_ptr<engine::World> world;
};

}  // namespace store_test
