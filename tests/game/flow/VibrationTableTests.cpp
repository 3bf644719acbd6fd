// What vibrates when, and how hard: each game moment through the switch to the slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/io/Preferences.hpp"
#include "framework/managers/StorageManager.hpp"
#include "framework/services/native/NativeVibration.hpp"
#include "game/Events.hpp"
#include "game/generation/obstacles/ObstacleBase.hpp"
#include "game/managers/VibrationManager.hpp"

using namespace vantor::application;
namespace sv = vantor::framework::services;
namespace fs = std::filesystem;
using Style = sv::Vibration::Style;

namespace {

// The fixture swaps the platform's vibrate slot for one that records strengths in felt, so a test
// can compare what a raised event would have made the device do.
class VibrationTable : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test runs at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("leapline-vibration-" + std::to_string(::getpid()));
        engine::Preferences::SetDataFolder(dir);
        vantor::framework::StorageManager::Clear();
        // The flag is static, so the manager is initialised once per process and not again for
        // another test of this fixture.
        static bool subscribed = false;
        if (!subscribed) managers::VibrationManager::Initialise();
        subscribed = true;
        // This lambda captures the fixture, so it must not outlive it; TearDown empties the slot
        // before felt is destroyed.
        sv::Vibration::vibrate = [this](Style s) { felt.push_back(s); };
    }
    void TearDown() override {
        sv::Vibration::vibrate = nullptr;
        fs::remove_all(dir);
    }
    fs::path dir;
    std::vector<Style> felt;
};

// Runs in one fixed sequence: all moments while disabled, the switch on, all moments again, the
// switch off. Each stage relies on what the one before left in felt.
TEST_F(VibrationTable, EachMomentVibratesWithItsStrengthAndNothingWhileSwitchedOff) {
    struct Case {
        const char* moment;
        std::function<void()> raise;
        Style style;
    };
    // One row per event with the strength it must produce. Events that carry an argument get a
    // filler one, such as a null obstacle, because only the strength is compared.
    const std::vector<Case> cases = {
        {"PlayerJumped", [] { Events::PlayerJumped.Call(); }, Style::Medium},
        {"PlayerLanded", [] { Events::PlayerLanded.Call(); }, Style::Medium},
        {"PlayerCollidedObstacle", [] { Events::PlayerCollidedObstacle.Call(nullptr); }, Style::Medium},
        {"PlayerStickCollidedObstacle", [] { Events::PlayerStickCollidedObstacle.Call(nullptr); }, Style::Medium},
        {"KeyFlewToPlayer", [] { Events::KeyFlewToPlayer.Call(); }, Style::Medium},
        {"ButtonClicked", [] { Events::ButtonClicked.Call(); }, Style::Medium},
        {"CoinToCounterFinish", [] { Events::CoinToCounterFinish.Call(); }, Style::Medium},
        {"StoreItemRandomStep", [] { Events::StoreItemRandomStep.Call(0.5f); }, Style::Medium},
        {"PlayerCoinCollected", [] { Events::PlayerCoinCollected.Call(); }, Style::Light},
        {"RingCollected", [] { Events::RingCollected.Call(); }, Style::Light},
        {"FinishCoinPulsed", [] { Events::FinishCoinPulsed.Call(); }, Style::Light},
        {"StoreButtonPulsed", [] { Events::StoreButtonPulsed.Call(); }, Style::Light},
    };
    sv::Vibration::ChangeState(sv::Vibration::State::Disabled);
    for (const Case& c : cases) c.raise();
    EXPECT_TRUE(felt.empty()) << "switched off, nothing may vibrate";

    // Switching on confirms itself with one heavy pulse.
    sv::Vibration::ChangeState(sv::Vibration::State::Enabled);
    // Nothing was recorded while disabled, so felt holds just the pulse of the switch itself.
    // Comparing the whole list also catches a second pulse.
    EXPECT_EQ(felt, std::vector<Style>{Style::Heavy});
    for (const Case& c : cases) {
        // Emptied before each moment, so that a missing, doubled or wrong pulse is blamed on the
        // row that caused it.
        felt.clear();
        c.raise();
        EXPECT_EQ(felt, std::vector<Style>{c.style}) << c.moment;
    }
    felt.clear();
    // Cleared first, so that a pulse from the switching off would show up in the check below.
    sv::Vibration::ChangeState(sv::Vibration::State::Disabled);
    Events::PlayerJumped.Call();
    EXPECT_TRUE(felt.empty()) << "switching off is silent and stays so";
}

TEST(ControllerRumble, StrengthsGrowFromLightToHeavy) {
    const sv::Rumble light = sv::RumbleFor(Style::Light), medium = sv::RumbleFor(Style::Medium),
                     heavy = sv::RumbleFor(Style::Heavy);
    EXPECT_LT(light.lowFrequency, medium.lowFrequency);
    EXPECT_LT(medium.lowFrequency, heavy.lowFrequency);
    EXPECT_LT(light.milliseconds, medium.milliseconds);
    EXPECT_LT(medium.milliseconds, heavy.milliseconds);
    // Heavy is the strongest setting, and its high-frequency motor must still stay within full
    // strength, 1.0.
    EXPECT_LE(heavy.highFrequency, 1.0f);
    // Without a controller there is nothing to feel: the switch reads unavailable.
    sv::FillVibrationSlots();
    EXPECT_FALSE(sv::Vibration::IsAvailable());
    // The slots are static and outlast this test, so they are left with values that refer to
    // nothing in it.
    sv::Vibration::isAvailable = [] { return false; };
    sv::Vibration::vibrate = nullptr;
}

}  // namespace
