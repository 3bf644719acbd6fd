#pragma once
// A small course for the racer: a world with physics and tweens, the real settings and
// the racer and pole templates, flat ground, and helpers to add boxes, gaps, slopes and
// turn zones. Frames are a fixed 1/60 s and the time factor is pinned to 1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/LayerSettings.hpp"
#include "engine/io/Resources.hpp"
#include "engine/io/Templates.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "game/Startup.hpp"
#include "engine/io/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Material.hpp"
#include "engine/tween/TweenManager.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/TweensManager.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/Player.hpp"
#include "game/entities/characters/RaceContext.hpp"
#include "game/generation/Gap.hpp"
#include "game/generation/TurnZone.hpp"
#include "game/managers/PerfectModeManager.hpp"
#include "game/managers/RacerSetup.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/managers/TimeManager.hpp"
#include "game/settings/Application.hpp"
#include "game/settings/Store.hpp"
#include "game/settings/Music.hpp"
#include "game/settings/Sound.hpp"

namespace racer_test {

using namespace vantor::application;
using engine::Vector3;
using entities::Character;
using entities::Player;
using managers::StatesManager;

inline settings::Application& Settings() {
    return vantor::framework::SettingsManager::GetSettings<settings::Application>();
}

class RacerFixture : public ::testing::Test {
protected:
    // The real assets, but only the racer's and the pole's templates: the pools then
    // hold nothing else.
    static std::string FixtureAssets() {
        namespace fs = std::filesystem;
        fs::path root = fs::temp_directory_path() / ("leapline-racer-" + std::to_string(::getpid()));
        // Made afresh once per process: a folder left by an earlier run whose process had
        // the same id may lack templates this build needs.
        static bool made = false;
        if (made) return root.string();
        made = true;
        fs::remove_all(root);
        fs::create_directories(root / "Templates");
        for (auto& e : fs::directory_iterator(LEAPLINE_TEST_ASSETS_DIR))
            if (e.path().filename() != "Templates" && !fs::exists(root / e.path().filename()))
                fs::create_directory_symlink(e.path(), root / e.path().filename());
        // The racer templates include their effects from Effects/Racer.
        for (const char* folder : {"Racers", "Poles", "Effects/Racer", "Audio"}) {
            fs::create_directories((root / "Templates" / folder).parent_path());
            fs::copy(fs::path(LEAPLINE_TEST_ASSETS_DIR) / "Templates" / folder, root / "Templates" / folder,
                     fs::copy_options::recursive);
        }
        // What a hazard leaves where it kills a racer.
        for (const char* file : {"gravestone.yaml", "character.cubes.yaml", "tesla.hit.particle.yaml"})
            fs::copy(fs::path(LEAPLINE_TEST_ASSETS_DIR) / "Templates" / "Effects" / file, root / "Templates" / "Effects" / file);
        // The marker of the in-race lesson.
        fs::create_directories(root / "Templates" / "Pickups");
        fs::copy(fs::path(LEAPLINE_TEST_ASSETS_DIR) / "Templates" / "Pickups" / "tutorial.trigger.yaml",
                 root / "Templates" / "Pickups" / "tutorial.trigger.yaml");
        return root.string();
    }

    static void SetUpTestSuite() {
        engine::Resources::SetAssetsFolder(FixtureAssets());
        // Meshes and materials come from the same roots, as in the game's session.
        std::vector<std::string> roots;
        for (auto& r : engine::Resources::Roots()) roots.push_back(r.string());
        engine::Material::SetSearchRoots(roots);
        engine::MeshLibrary::SetSearchRoots(roots);
        engine::LayerSettings::Load();
        engine::Material::SetSearchRoots({LEAPLINE_TEST_ASSETS_DIR});
        static bool once = false;
        if (!once) {
            once = true;
            // Everything the game registers: the racer templates include effects too.
            Startup::RegisterTypes();
            managers::RacerSetup::RegisterTypes();
            vantor::framework::NodeTypes::Register<generation::Gap>("Vantor.Application.Generation.Gap");
            vantor::framework::SettingsManager::RegisterType<settings::Application>(settings::Application::className);
            vantor::framework::SettingsManager::RegisterType<settings::Store>(settings::Store::className);
            vantor::framework::SettingsManager::RegisterType<settings::Sound>(settings::Sound::className);
            vantor::framework::SettingsManager::RegisterType<settings::Music>(settings::Music::className);
            managers::PerfectModeManager::Initialise();
        }
        vantor::framework::SettingsManager::Initialise();
    }

    void SetUp() override {
        engine::Random::Global().Seed(7);
        engine::Time::Reset();
        world = std::make_unique<engine::World>();
        physics = std::make_unique<engine::PhysicsWorld>(*world);
        physics->ApplySettings(
            engine::PhysicsSettings::Load(engine::Resources::Path("Settings", "physics.yaml").string()));
        vantor::framework::TweensManager::Initialise(*world);
        vantor::framework::PoolsManager::Initialise();
        managers::TimeManager::smoothDeltaTime = 1.0f / 60.0f;
        StatesManager::currentState = StatesManager::State::Game;
        managers::PerfectModeManager::OnReset();
        levelLength = 1e6f;
        entities::RaceContext::levelLength = [this] { return levelLength; };
    }

    void TearDown() override {
        // Back to the pool: the racers unsubscribe before their world goes.
        for (Player* p : players) p->Destroy();
        players.clear();
        vantor::framework::PoolsManager::Clear();
        engine::Tweens::KillAll();
        entities::RaceContext::levelLength = nullptr;
        physics.reset();
        world.reset();
        StatesManager::currentState = StatesManager::State::None;
    }

    engine::GameObject& Box(const std::string& name, const char* layer, const Vector3& center, const Vector3& size,
                            const Vector3& euler = Vector3(0.0f), bool trigger = false) {
        auto& go = world->CreateObject(name);
        go.SetLayer(engine::Layers::NameToLayer(layer));
        go.transform().SetPosition(center);
        go.transform().SetEulerAngles(euler);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return go;
    }

    // Ground whose top is at y = 0, from z0 to z1, the width of the course.
    engine::GameObject& Ground(float z0, float z1, float top = 0.0f) {
        return Box("Ground", "Ground", {0, top - 0.5f, (z0 + z1) * 0.5f}, {12, 1, z1 - z0});
    }

    // A gap's trigger volume over a hole from z0 to z1, its top at y = 0.
    engine::GameObject& GapVolume(float z0, float z1) {
        auto& go = Box("Gap", "Interactable", {0, -10.0f, (z0 + z1) * 0.5f}, {12, 20, z1 - z0}, Vector3(0.0f), true);
        go.AddComponent<generation::Gap>();
        return go;
    }

    Player& SpawnPlayer(const Vector3& at, bool autoStick) {
        auto* p = vantor::framework::PoolsManager::CreateElement<Player>();
        EXPECT_NE(p, nullptr);
        players.push_back(p);
        p->autoStickSpawn = autoStick;
        p->SetStartPosition(at);
        physics->SyncTransforms();
        p->SetState<Character::Idle>();
        return *p;
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world->Frame(1.0f / 60.0f);
    }

    template <typename S>
    static bool In(const Character& c) {
        return dynamic_cast<S*>(c.currentState()) != nullptr;
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::PhysicsWorld> physics;
    float levelLength = 1e6f;
    std::vector<Player*> players;
};

// Records the events a test is about.
struct EventLog {
    std::vector<std::string> names;
    std::vector<int> series;
    std::vector<bool> vaults;
    EventLog() { Hook(true); }
    ~EventLog() { Hook(false); }

private:
    template <typename E, typename F>
    void On(E& e, bool on, F f) {
        auto d = E::Subscriber::Lambda(this, f);
        if (on) e += d;
        else
            e -= d;
    }
    void Hook(bool on) {
        On(Events::CharacterDied, on, [this](Character*) { names.push_back("CharacterDied"); });
        On(Events::CharacterDiedFromGap, on, [this](Character*) { names.push_back("CharacterDiedFromGap"); });
        On(Events::CharacterWarped, on, [this](Character*) { names.push_back("CharacterWarped"); });
        On(Events::CharacterJumped, on, [this](Character*) { names.push_back("CharacterJumped"); });
        On(Events::CharacterLanded, on, [this](Character*) { names.push_back("CharacterLanded"); });
        On(Events::CharacterStickGroundHit, on, [this](Character*) { names.push_back("CharacterStickGroundHit"); });
        On(Events::PlayerPerfectModeEnabled, on, [this] { names.push_back("PlayerPerfectModeEnabled"); });
        On(Events::PlayerPerfectModeDisabled, on, [this] { names.push_back("PlayerPerfectModeDisabled"); });
        On(Events::PlayerPerfectSeriesChanged, on, [this](int n) {
            names.push_back("PlayerPerfectSeriesChanged");
            series.push_back(n);
        });
        On(Events::PlayerVaulted, on, [this](bool perfect) { vaults.push_back(perfect); });
    }
};

}  // namespace racer_test
