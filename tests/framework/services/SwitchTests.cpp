#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Preferences.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/StorageManager.hpp"
#include "framework/services/Switches.hpp"

using namespace vantor::framework;
namespace sv = vantor::framework::services;
namespace fs = std::filesystem;

namespace {

class SwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("leapline-switch-" + std::to_string(::getpid()));
        engine::Preferences::SetDataFolder(dir);
        StorageManager::Clear();
        for (auto* e : Watched()) {
            handlers.push_back(Event<>::Subscriber::Lambda(this, [this, e] { raised.push_back(e->name()); }));
            *e += handlers.back();
        }
    }
    void TearDown() override {
        auto watched = Watched();
        for (size_t i = 0; i < watched.size(); ++i) *watched[i] -= handlers[i];
        fs::remove_all(dir);
    }
    static std::vector<Event<>*> Watched() {
        return {&Events::MusicEnabled, &Events::MusicDisabled, &Events::MusicPaused, &Events::MusicResumed,
                &Events::MusicStopped, &Events::SoundEnabled, &Events::SoundDisabled};
    }
    fs::path dir;
    std::vector<std::string> raised;
    std::vector<Event<>::Subscriber> handlers;
};

TEST_F(SwitchTest, MusicPausesWithoutSavingAndResumesOnlyFromPaused) {
    sv::Music::SetState(sv::Music::State::Enabled);
    sv::Music::ChangeState(sv::Music::State::Paused);
    EXPECT_EQ(sv::Music::state(), sv::Music::State::Paused);
    EXPECT_FALSE(StorageManager::HasKey(sv::Music::storageKey)) << "a pause is never stored";
    sv::Music::ChangeState(sv::Music::State::Enabled);
    EXPECT_EQ(StorageManager::GetInt(sv::Music::storageKey, -1), 0);
    sv::Music::ChangeState(sv::Music::State::Disabled);
    sv::Music::ChangeState(sv::Music::State::Enabled);
    EXPECT_EQ(raised, (std::vector<std::string>{"MusicPaused", "MusicResumed", "MusicDisabled", "MusicStopped",
                                                "MusicEnabled"}));
    EXPECT_EQ(sv::Music::Play(Reference{}), nullptr) << "no pool of music nodes here: nothing plays, nothing breaks";
}

TEST_F(SwitchTest, SoundToggleStoresTheChoice) {
    sv::Sound::SetState(sv::Sound::State::Enabled);
    EXPECT_EQ(sv::Sound::ToggleState(), sv::Sound::State::Disabled);
    EXPECT_EQ(StorageManager::GetInt(sv::Sound::storageKey, -1), 1);
    EXPECT_EQ(sv::Sound::Play(Reference{}), nullptr) << "disabled sound plays nothing";
    EXPECT_EQ(sv::Sound::ToggleState(), sv::Sound::State::Enabled);
}

TEST_F(SwitchTest, VibrationGoesThroughOnlyWhenEnabled) {
    std::vector<int> styles;
    sv::Vibration::vibrate = [&](sv::Vibration::Style s) { styles.push_back(int(s)); };
    sv::Vibration::ChangeState(sv::Vibration::State::Disabled);
    sv::Vibration::Vibrate(sv::Vibration::Style::Heavy);
    sv::Vibration::ChangeState(sv::Vibration::State::Enabled);
    sv::Vibration::Vibrate(sv::Vibration::Style::Medium);
    EXPECT_EQ(styles, std::vector<int>{1});
    sv::Vibration::vibrate = nullptr;
}

}  // namespace

#include "framework/managers/Serialization.hpp"

namespace {
struct Sample : engine::Fields {
    int lives = 3;
    float speed = 0.5f;
    std::string name = "racer";
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("lives", lives);
        v.Field("speed", speed);
        v.Field("name", name);
    }
};

TEST(Serialization, YamlAndJsonRoundTripRecords) {
    Sample s;
    s.lives = 7;
    s.speed = 0.1f;
    s.name = "Quinn";
    auto fromYaml = Yaml::Deserialize<Sample>(Yaml::Serialize(s));
    auto fromJson = Json::Deserialize<Sample>(Json::Serialize(s));
    for (const Sample* r : {&fromYaml, &fromJson}) {
        EXPECT_EQ(r->lives, 7);
        EXPECT_EQ(r->speed, 0.1f);
        EXPECT_EQ(r->name, "Quinn");
    }
    auto partial = Json::Deserialize<Sample>(R"({"lives": 1})");
    EXPECT_EQ(partial.lives, 1);
    EXPECT_EQ(partial.name, "racer") << "absent keys keep their defaults";
}
}  // namespace
