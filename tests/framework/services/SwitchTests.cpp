/*
 * Checks the music, sound and vibration switches: which events a change raises, in what order, and
 * what is stored. The first fixture changes states directly and records the music and sound
 * events. The second also initialises the services, so that raising ApplicationLoaded,
 * ApplicationPaused or ApplicationResumed drives them as a running game would. Switch states are
 * static and outlast a test, which is why several tests set a known state first. A separate part
 * at the end sends a record through YAML and JSON and back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Preferences.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/SettingsManager.hpp"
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
            // The lambda captures the fixture, which is destroyed after each test while the events
            // live on, so TearDown has to remove every handler.
            handlers.push_back(Event<>::Subscriber::Lambda(this, [this, e] { raised.push_back(e->name()); }));
            *e += handlers.back();
        }
    }
    void TearDown() override {
        auto watched = Watched();
        // Handlers are matched to events by position, so Watched must return the same order here
        // as in SetUp.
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
    // SetState neither raises an event nor writes the choice: the recorded list below starts with
    // MusicPaused, and the key is still absent after the pause.
    sv::Music::SetState(sv::Music::State::Enabled);
    sv::Music::ChangeState(sv::Music::State::Paused);
    EXPECT_EQ(sv::Music::state(), sv::Music::State::Paused);
    EXPECT_FALSE(StorageManager::HasKey(sv::Music::storageKey)) << "a pause is never stored";
    sv::Music::ChangeState(sv::Music::State::Enabled);
    // 0 stands for Enabled. The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(StorageManager::GetInt(sv::Music::storageKey, -1), 0);
    sv::Music::ChangeState(sv::Music::State::Disabled);
    sv::Music::ChangeState(sv::Music::State::Enabled);
    // Enabled raises MusicResumed when it follows Paused, but MusicEnabled when it follows
    // Disabled. Switching off raises two events, MusicDisabled and then MusicStopped.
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
    // The heavy vibration asked for while disabled is dropped, not held back for later. Only
    // Medium, 1, arrives, so switching on adds no vibration of its own.
    EXPECT_EQ(styles, std::vector<int>{1});
    sv::Vibration::vibrate = nullptr;
}

// The switches as a start reads them: the framework settings' defaults, what is stored,
// and whether the device can play music or vibrate at all.
class SwitchStartTest : public SwitchTest {
protected:
    void SetUp() override {
        SwitchTest::SetUp();
        static bool once = false;
        // The fixture is built anew for each test, but the services are static and stay
        // initialised for the life of the process, so this runs once.
        if (!once) {
            once = true;
            sv::Sound::Initialise();
            sv::Music::Initialise();
            sv::Vibration::Initialise();
            sv::AudioManager::Initialise();
        }
        // Tests edit the global settings in place, so a copy is taken here and put back in
        // TearDown.
        saved = SettingsManager::settings;
    }
    void TearDown() override {
        SettingsManager::settings = saved;
        sv::Music::isAvailable = [] { return true; };
        sv::Vibration::isAvailable = [] { return false; };
        sv::Vibration::vibrate = nullptr;
        SwitchTest::TearDown();
    }
    // Makes the switches read settings, storage and availability again, so one test can go through
    // several starts without a new process.
    static void Start() { Events::ApplicationLoaded.Call(); }
    Settings saved;
};

TEST_F(SwitchStartTest, DefaultsApplyUntilThePlayerChoosesAndTheChoiceIsKept) {
    auto& audio = SettingsManager::settings.audio;
    audio.sound.isEnableByDefault = true;
    audio.music.isEnableByDefault = false;
    Start();
    EXPECT_EQ(sv::Sound::state(), sv::Sound::State::Enabled);
    EXPECT_EQ(sv::Music::state(), sv::Music::State::Disabled);
    EXPECT_FALSE(StorageManager::HasKey(sv::Music::storageKey)) << "a default is not written";
    EXPECT_FALSE(StorageManager::HasKey(sv::Sound::storageKey));

    sv::Music::ToggleState();
    sv::Sound::ToggleState();
    // With both defaults now off, Enabled for music can come only from storage.
    audio.sound.isEnableByDefault = audio.music.isEnableByDefault = false;
    Start();
    EXPECT_EQ(sv::Music::state(), sv::Music::State::Enabled);
    EXPECT_EQ(sv::Sound::state(), sv::Sound::State::Disabled);

    // A damaged value reads as the default, for each switch.
    StorageManager::SetInt(sv::Sound::storageKey, 7);
    StorageManager::SetInt(sv::Music::storageKey, -3);
    // 7 and -3 match no state. The defaults are turned on first, so sound going from Disabled to
    // Enabled shows that the default was used and not the earlier state.
    audio.sound.isEnableByDefault = audio.music.isEnableByDefault = true;
    Start();
    EXPECT_EQ(sv::Sound::state(), sv::Sound::State::Enabled);
    EXPECT_EQ(sv::Music::state(), sv::Music::State::Enabled);
}

TEST_F(SwitchStartTest, UnavailableMusicAndVibrationReadOffAtEveryStartWithoutSaving) {
    SettingsManager::settings.vibration.isEnableByDefault = true;
    // Music is stored as enabled, yet reads as off while unavailable, and the stored 0 is left
    // alone. That is why the second start, with music available again, brings it back. Vibration
    // has no stored value and takes its default then.
    StorageManager::SetInt(sv::Music::storageKey, 0);
    sv::Music::isAvailable = [] { return false; };
    Start();
    EXPECT_EQ(sv::Music::state(), sv::Music::State::Disabled);
    EXPECT_EQ(sv::Vibration::state(), sv::Vibration::State::Disabled) << "no vibrator by default";
    EXPECT_EQ(StorageManager::GetInt(sv::Music::storageKey, -1), 0) << "the player's choice is kept";
    EXPECT_FALSE(StorageManager::HasKey(sv::Vibration::storageKey));

    sv::Music::isAvailable = [] { return true; };
    sv::Vibration::isAvailable = [] { return true; };
    Start();
    EXPECT_EQ(sv::Music::state(), sv::Music::State::Enabled);
    EXPECT_EQ(sv::Vibration::state(), sv::Vibration::State::Enabled);
}

TEST_F(SwitchStartTest, SwitchingVibrationOnConfirmsItselfAndEveryChangeIsSavedFirst) {
    std::vector<std::string> order;
    sv::Vibration::vibrate = [&](sv::Vibration::Style s) { order.push_back("vibrate " + std::to_string(int(s))); };
    auto onEnabled = Event<>::Subscriber::Lambda(this, [&] {
        order.push_back("enabled");
        sv::Vibration::Vibrate(sv::Vibration::Style::Heavy);  // as the game's vibration rules do
    });
    auto onDisabled = Event<>::Subscriber::Lambda(&order, [&] {
        order.push_back("disabled");
        // The switch is already off when this event is raised, so the request is dropped and no
        // "vibrate" entry follows "disabled".
        sv::Vibration::Vibrate(sv::Vibration::Style::Heavy);
    });
    auto onChanged = Event<>::Subscriber::Lambda(&saved, [&] {
        order.push_back("changed, stored " + std::to_string(StorageManager::GetInt(sv::Vibration::storageKey, -1)));
    });
    Events::VibrationEnabled += onEnabled;
    Events::VibrationDisabled += onDisabled;
    Events::VibrationStateChanged += onChanged;
    sv::Vibration::ChangeState(sv::Vibration::State::Disabled);
    sv::Vibration::ToggleState();
    sv::Vibration::ChangeState(sv::Vibration::State::Enabled);  // no change: nothing happens
    Events::VibrationEnabled -= onEnabled;
    Events::VibrationDisabled -= onDisabled;
    Events::VibrationStateChanged -= onChanged;
    // Switching off stores 1, and the toggle stores 0. Both values are already in storage when
    // VibrationStateChanged is raised, so a handler may read them there. Heavy is 2, and it gets
    // through from the enabled handler because the state has changed by then. The last ChangeState
    // adds no entry.
    EXPECT_EQ(order, (std::vector<std::string>{"disabled", "changed, stored 1", "enabled", "vibrate 2", "changed, stored 0"}));
}

// Focus lost and minimising both come as ApplicationPaused(false): the theme pauses for
// either, without the pause being stored, and comes back with the game.
TEST_F(SwitchStartTest, MusicPausesWhileTheGameIsAwayAndTogglingFromPausedResumes) {
    sv::Music::SetState(sv::Music::State::Enabled);
    Events::ApplicationPaused.Call(false);
    // The second call finds the music paused already and raises nothing, so one ApplicationResumed
    // is enough to bring it back.
    Events::ApplicationPaused.Call(false);
    EXPECT_EQ(sv::Music::state(), sv::Music::State::Paused);
    EXPECT_EQ(sv::Music::Play(Reference{}), nullptr) << "nothing starts while paused";
    Events::ApplicationResumed.Call();
    EXPECT_EQ(sv::Music::state(), sv::Music::State::Enabled);
    Events::ApplicationPaused.Call(false);
    EXPECT_EQ(sv::Music::ToggleState(), sv::Music::State::Enabled) << "a paused switch is on: toggling resumes it";
    EXPECT_EQ(sv::Music::ToggleState(), sv::Music::State::Disabled);
    Events::ApplicationPaused.Call(false);
    EXPECT_EQ(sv::Music::state(), sv::Music::State::Disabled) << "switched off stays off";
    EXPECT_EQ(raised, (std::vector<std::string>{"MusicPaused", "MusicResumed", "MusicPaused", "MusicResumed",
                                                "MusicDisabled", "MusicStopped"}));
}

}  // namespace

#include "framework/managers/Serialization.hpp"

namespace {
// One VisitFields serves both directions: the visitor gets each member under its key and can read
// it or write it.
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
    // The values differ from the defaults, so a field lost on the way would show up.
    s.lives = 7;
    s.speed = 0.1f;
    s.name = "Quinn";
    auto fromYaml = Yaml::Deserialize<Sample>(Yaml::Serialize(s));
    auto fromJson = Json::Deserialize<Sample>(Json::Serialize(s));
    for (const Sample* r : {&fromYaml, &fromJson}) {
        EXPECT_EQ(r->lives, 7);
        // Compared exactly, so the text must carry enough digits to give back the same float,
        // although 0.1 has no exact binary form.
        EXPECT_EQ(r->speed, 0.1f);
        EXPECT_EQ(r->name, "Quinn");
    }
    auto partial = Json::Deserialize<Sample>(R"({"lives": 1})");
    EXPECT_EQ(partial.lives, 1);
    EXPECT_EQ(partial.name, "racer") << "absent keys keep their defaults";
}
}  // namespace
