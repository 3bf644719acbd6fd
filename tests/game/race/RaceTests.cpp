// The race between the player and the bots: race order and places, the leader's
// crown, the bots' start, their speed factors and the deal of colours and names, and
// the race HUD's small rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "engine/tween/TweenManager.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "game/entities/bots/Bot.hpp"
#include "game/managers/BotsManager.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/DifficultyManager.hpp"
#include "game/managers/SettingsManager.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/screens/Game.hpp"
#include "game/screens/LevelProgress.hpp"
#include "game/settings/Application.hpp"
#include "game/settings/Store.hpp"
#include "game/settings/Music.hpp"
#include "game/settings/Sound.hpp"

using namespace vantor::application;
using entities::Bot;
using entities::Character;
using managers::CharactersManager;
using managers::StatesManager;

namespace {

void LoadSettings() {
    static bool loaded = false;
    if (loaded) return;
    engine::Resources::SetRoots({LEAPLINE_TEST_ASSETS_DIR});
    vantor::framework::SettingsManager::RegisterType<settings::Application>(settings::Application::className);
    vantor::framework::SettingsManager::RegisterType<settings::Store>(settings::Store::className);
    vantor::framework::SettingsManager::RegisterType<settings::Sound>(settings::Sound::className);
    vantor::framework::SettingsManager::RegisterType<settings::Music>(settings::Music::className);
    vantor::framework::SettingsManager::Initialise();
    loaded = true;
}

// ---- Race order on plain racers: the pass itself. ----

struct Racer {
    std::string name;
    float z;
};

struct OrderCase {
    const char* what;
    std::vector<float> z;               // positions in the current order
    std::vector<std::string> expected;  // order after one pass
    bool leaderChanged;
};

class RaceOrderPass : public ::testing::TestWithParam<OrderCase> {};

TEST_P(RaceOrderPass, OnePassFromTheBack) {
    const OrderCase& c = GetParam();
    std::vector<Racer> store;
    for (size_t i = 0; i < c.z.size(); ++i) store.push_back({std::string(1, char('A' + i)), c.z[i]});
    std::vector<Racer*> order;
    for (auto& r : store) order.push_back(&r);
    std::vector<std::string> handovers;
    bool changed = CharactersManager::OrderPass(
        order, [](const Racer& r) { return r.z; },
        [&](Racer& oldLeader, Racer& newLeader) { handovers.push_back(oldLeader.name + ">" + newLeader.name); });
    std::vector<std::string> names;
    for (auto* r : order) names.push_back(r->name);
    EXPECT_EQ(names, c.expected) << c.what;
    EXPECT_EQ(changed, c.leaderChanged) << c.what;
    EXPECT_EQ(handovers.size(), c.leaderChanged ? 1u : 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaceOrderPass,
    ::testing::Values(
        OrderCase{"in order already", {30, 20, 10, 0}, {"A", "B", "C", "D"}, false},
        OrderCase{"within the margin keeps its place", {10, 10.4f, 10.5f, 0}, {"A", "B", "C", "D"}, false},
        OrderCase{"just past the margin overtakes", {10, 10.51f, 0, -1}, {"B", "A", "C", "D"}, true},
        OrderCase{"the last climbs past everyone it leads", {10, 20, 30, 40}, {"D", "A", "B", "C"}, true},
        OrderCase{"an overtake below the top leaves the crown", {40, 10, 12, 0}, {"A", "C", "B", "D"}, false},
        OrderCase{"one racer", {5}, {"A"}, false}, OrderCase{"nobody", {}, {}, false}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

// ---- Real racers: the manager, places and the crown. ----

class RaceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        LoadSettings();
        engine::TweenManager::Instance().Clear();
        world.AddModule(engine::TweenManager::Instance());
        StatesManager::ResetForTests();
        CharactersManager::characters.clear();
        CharactersManager::playerProvider = nullptr;
        managers::DifficultyManager::difficultyFactor = 1.0f;
    }
    void TearDown() override {
        CharactersManager::characters.clear();
        CharactersManager::playerProvider = nullptr;
        StatesManager::ResetForTests();
        engine::TweenManager::Instance().Clear();
    }
    Bot& MakeBot(const std::string& name, float z) {
        auto& go = world.CreateObject(name);
        auto& crown = world.CreateObject(name + ".crown", &go.transform(), false);
        Bot& b = go.AddComponent<Bot>();
        // Taken into use now, as a pool would: the first frame's start then leaves it be.
        b.Create(true);
        b.crown = &crown;
        b.characterName = name;
        b.transform().SetLocalPosition(engine::Vector3(0, 0, z));
        CharactersManager::characters.push_back(&b);
        return b;
    }
    void MoveTo(Character& c, float z) { c.transform().SetLocalPosition(engine::Vector3(0, 0, z)); }
    static std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (auto* c : CharactersManager::characters) names.push_back(c->characterName);
        return names;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    engine::World world;
};

TEST_F(RaceFixture, OrderFollowsProgressOnlyWhileTheRaceRuns) {
    MakeBot("A", 0);
    Bot& b = MakeBot("B", 0);
    StatesManager::currentState = StatesManager::State::Game;
    MoveTo(b, 3);
    CharactersManager::OnUpdate();
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(CharactersManager::GetCharacterPosition(&b), 1);
    EXPECT_EQ(CharactersManager::GetFirstCharacter(), &b);

    // The player crossed the line: the order freezes as the finishing order, however
    // the racers coast on.
    StatesManager::currentState = StatesManager::State::PreFinish;
    MoveTo(*CharactersManager::characters[1], 50);
    CharactersManager::OnUpdate();
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(CharactersManager::GetCharacterPosition(nullptr), 0);
}

TEST_F(RaceFixture, PlayerPlaceComesFromTheStandings) {
    MakeBot("A", 10);
    Bot& you = MakeBot("You", 5);
    MakeBot("C", 0);
    CharactersManager::playerProvider = [&you]() -> Character* { return &you; };
    EXPECT_EQ(CharactersManager::GetPlayerPosition(), 2);
    EXPECT_EQ(screens::Game::PlaceText(CharactersManager::GetPlayerPosition()), "2nd");
}

TEST_F(RaceFixture, CrownGoesToTheNewLeaderAndStaysHiddenOnADeadOne) {
    Bot& a = MakeBot("A", 0);
    Bot& b = MakeBot("B", 0);
    a.SetState<Character::Idle>();
    b.SetState<Character::Idle>();
    StatesManager::currentState = StatesManager::State::Game;
    CharactersManager::OnUpdate();
    EXPECT_FALSE(a.crown->activeSelf()) << "the first crown waits for the first change of leader";

    MoveTo(b, 2);
    CharactersManager::OnUpdate();
    EXPECT_TRUE(b.crown->activeSelf());
    EXPECT_FALSE(a.crown->activeSelf());

    MoveTo(a, 5);
    CharactersManager::OnUpdate();
    EXPECT_TRUE(a.crown->activeSelf());
    EXPECT_FALSE(b.crown->activeSelf());

    // The leader dies: its crown goes and a lead taken by a dead racer shows none.
    a.lastDieReason = entities::DeathReason::Fall;
    a.SwitchState<Character::Dead>();
    EXPECT_FALSE(a.crown->activeSelf());
    MoveTo(a, 0);
    MoveTo(b, 6);
    CharactersManager::OnUpdate();
    EXPECT_TRUE(b.crown->activeSelf());
    MoveTo(a, 9);
    CharactersManager::OnUpdate();
    // A dead racer counts from where it comes back (at least the respawn distance behind
    // where it died), so its body flying on does not take the lead.
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "A"}));
    EXPECT_FALSE(a.crown->activeSelf()) << "a dead racer wears no crown";
    EXPECT_TRUE(b.crown->activeSelf());
}

TEST_F(RaceFixture, BotsStartAfterARandomDelayWithinTheSettings) {
    const auto& s = managers::SettingsManager::application();
    ASSERT_LT(s.botStartMinDelay, s.botStartMaxDelay);
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        engine::Random::Global().Seed(seed);
        Bot& bot = MakeBot("bot" + std::to_string(seed), 0);
        bot.SetState<Character::Idle>();
        StatesManager::currentState = StatesManager::State::Game;
        bot.OnGameState();
        EXPECT_GE(bot.lastStartDelay, s.botStartMinDelay);
        EXPECT_LE(bot.lastStartDelay, s.botStartMaxDelay);
        seen.insert(int(bot.lastStartDelay * 100));
        int before = int(bot.lastStartDelay * 60.0f) - 2;
        Frames(before);
        EXPECT_NE(dynamic_cast<Bot::Idle*>(bot.currentState()), nullptr) << "still waiting at frame " << before;
        Frames(6);
        EXPECT_EQ(dynamic_cast<Bot::Idle*>(bot.currentState()), nullptr) << "off after " << bot.lastStartDelay << " s";
        bot.gameObject().SetActive(false);
        CharactersManager::characters.clear();
    }
    EXPECT_GT(seen.size(), 4u) << "the delays differ from bot to bot";
}

// ---- Speed factors. ----

TEST(BotSpeed, RubberBandAtBothEndsOfItsRange) {
    settings::Application s;
    s.startLevelDistanceSpeedMod = 0.9f;
    s.minPlayerDistanceSpeedMod = -0.15f;
    s.maxPlayerDistanceSpeedMod = 0.2f;
    s.playerDistanceSpeedMultiplier = 0.02f;
    const float len = 1000.0f, end = 1.1f;
    // At the start line the level factor is the start value; the band follows the gap.
    EXPECT_FLOAT_EQ(Bot::SpeedFactor(s, end, -5, 0, 0, len), 0.9f * (1 + 0.02f * 5));
    // Far behind its spot: the band is capped at its top.
    EXPECT_FLOAT_EQ(Bot::SpeedFactor(s, end, 0, 0, 500, len), 0.9f * 1.2f);
    // Far ahead: capped at its bottom.
    EXPECT_FLOAT_EQ(Bot::SpeedFactor(s, end, 0, 500, 0, len), (0.9f + (end - 0.9f) * 0.5f) * 0.85f);
    // Five units ahead of the player with a preferred distance of -5: the band is 0 and
    // the level factor alone remains; at and past the end it is the bot's end value.
    EXPECT_FLOAT_EQ(Bot::SpeedFactor(s, end, -5, 1005, 1000, len), end);
    EXPECT_FLOAT_EQ(Bot::SpeedFactor(s, end, -5, 2005, 2000, len), end);
    EXPECT_FLOAT_EQ(Bot::SpeedFactor(s, end, -5, 505, 500, len), 0.9f + (end - 0.9f) * 0.505f);
}

TEST_F(RaceFixture, SpeedModificationCarriesTheDifficultyFactor) {
    Bot& b = MakeBot("A", 0);
    const float constant = managers::SettingsManager::application().botSpeedModification;
    b.zSpeedModification = 0.5f;
    b.currentBotSpeedModification = 1.2f;
    for (float difficulty : {0.8f, 1.0f, 1.15f}) {
        managers::DifficultyManager::difficultyFactor = difficulty;
        EXPECT_FLOAT_EQ(b.GetSpeedModification(), difficulty * 0.5f * 1.2f * constant) << difficulty;
    }
    b.zSpeedModification = 0.0f;
    EXPECT_FLOAT_EQ(b.GetSpeedModification(), 0.0f) << "a bot at a standstill stays there";
}

TEST_F(RaceFixture, BotDrawsItsPreferredSpotAndEndFactorOnCreate) {
    const auto& s = managers::SettingsManager::application();
    std::set<int> spots;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Global().Seed(seed);
        Bot& b = MakeBot("b", 0);
        b.OnCreate();
        EXPECT_EQ(b.distanceToPlayer, float(int(b.distanceToPlayer))) << "whole units";
        EXPECT_GE(b.distanceToPlayer, -13.0f);
        EXPECT_LE(b.distanceToPlayer, 0.0f);
        EXPECT_GE(b.levelDistanceSpeedMod, s.endLevelDistanceSpeedMod - 0.2f);
        EXPECT_LE(b.levelDistanceSpeedMod, s.endLevelDistanceSpeedMod + 0.2f);
        spots.insert(int(b.distanceToPlayer));
        b.gameObject().SetActive(false);
        CharactersManager::characters.clear();
    }
    EXPECT_GT(spots.size(), 6u);
}

// ---- The deal of colours and names. ----

TEST(BotDeal, ColoursAndNamesAreShuffledCopiesOfTheSettingsLists) {
    LoadSettings();
    const auto& s = managers::SettingsManager::application();
    ASSERT_GE(s.botColors.size(), 3u);
    ASSERT_GE(s.botNames.size(), 3u);
    std::set<std::string> firstNames;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::Global().Seed(seed);
        std::vector<engine::Color> colors;
        std::vector<std::string> names;
        managers::BotsManager::Deal(colors, names);
        ASSERT_EQ(colors.size(), s.botColors.size());
        ASSERT_EQ(names.size(), s.botNames.size());
        EXPECT_TRUE(std::is_permutation(names.begin(), names.end(), s.botNames.begin()));
        // The shuffle swaps each element with one at a strictly lower index, so every
        // element leaves its place: no bot gets the colour or name it had in the list.
        for (size_t i = 0; i < names.size(); ++i) EXPECT_NE(names[i], s.botNames[i]) << "seed " << seed;
        for (size_t i = 0; i < colors.size(); ++i) EXPECT_NE(colors[i], s.botColors[i]) << "seed " << seed;
        firstNames.insert(names[0]);
    }
    EXPECT_GT(firstNames.size(), 2u) << "different seeds deal differently";
}

// ---- The HUD's small rules. ----

TEST(RaceHud, PlacesReadWithTheirSuffix) {
    EXPECT_EQ(screens::Game::PlaceText(1), "1st");
    EXPECT_EQ(screens::Game::PlaceText(2), "2nd");
    EXPECT_EQ(screens::Game::PlaceText(3), "3rd");
    EXPECT_EQ(screens::Game::PlaceText(4), "4th");
}

TEST(RaceHud, ProgressBarNeverMovesBackAndClosesMostOfTheGap) {
    using screens::LevelProgress;
    EXPECT_FLOAT_EQ(LevelProgress::NextFill(0.0f, 0.5f), 0.4f);
    EXPECT_FLOAT_EQ(LevelProgress::NextFill(0.4f, 0.5f), 0.48f);
    EXPECT_FLOAT_EQ(LevelProgress::NextFill(0.6f, 0.3f), 0.6f) << "a respawn behind does not pull the bar back";
    float f = 0.0f;
    for (int i = 0; i < 20; ++i) f = LevelProgress::NextFill(f, 1.0f);
    EXPECT_NEAR(f, 1.0f, 1e-6f);
}

}  // namespace
