// What a race earns after the finish line: keys and when a course offers one, the chest
// room and its prizes, the lucky box's progress and offers, and the coins the places pay
// (owed in the save until paid, so closing the game never loses or doubles a reward).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/io/Resources.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/StorageManager.hpp"
#include "game/Events.hpp"
#include "game/managers/ChestRewardsManager.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/managers/KeysManager.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/managers/LuckyBoxManager.hpp"
#include "game/managers/PendingRewardsManager.hpp"
#include "game/managers/PreFinishManager.hpp"
#include "game/managers/SettingsManager.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/settings/Application.hpp"
#include "game/settings/Store.hpp"
#include "game/settings/Music.hpp"
#include "game/settings/Sound.hpp"

using namespace vantor::application;
using namespace vantor::application::managers;
using vantor::framework::StorageManager;
using Reward = ChestRewardsManager::Reward;

namespace {

// Gives the live settings object by reference, so a test's write through it reaches the game's
// managers and stays in force until TearDown puts the saved copy back.
settings::Application& App() {
    return vantor::framework::SettingsManager::GetSettings<settings::Application>();
}

// Counts the raises of a parameterless event while alive.
class Counter {
public:
    // The subscription captures this, so the counter must stay where it is and die before the
    // event does. The destructor ends it, which keeps later raises from touching a dead object.
    explicit Counter(vantor::framework::Event<>& e) : e_(e) { e_ += Delegate(); }
    ~Counter() { e_ -= Delegate(); }
    int count = 0;

private:
    // Built anew for both += and -=, so the removal relies on the second delegate matching the
    // first; both are made from the same this.
    vantor::framework::Delegate<void()> Delegate() {
        return vantor::framework::Delegate<void()>::Lambda(this, [this] { ++count; });
    }
    vantor::framework::Event<>& e_;
};

// The managers keep their state in statics, so nothing is fresh by construction: SetUp has to
// bring them back to a known start before each test.
class Progression : public ::testing::Test {
protected:
    // The guard matters when the suite is run repeatedly in one process: gtest calls this again
    // for each repeat, and the types and managers should be set up just once.
    static void SetUpTestSuite() {
        static bool once = false;
        if (once) return;
        once = true;
        // The process id in the folder name keeps test processes running side by side from writing
        // to each other's save.
        engine::Preferences::SetDataFolder(std::filesystem::temp_directory_path() /
                                           ("leapline-progression-" + std::to_string(::getpid())));
        engine::Resources::SetRoots({LEAPLINE_TEST_ASSETS_DIR});
        vantor::framework::SettingsManager::RegisterType<settings::Application>(settings::Application::className);
        vantor::framework::SettingsManager::RegisterType<settings::Store>(settings::Store::className);
        vantor::framework::SettingsManager::RegisterType<settings::Sound>(settings::Sound::className);
        vantor::framework::SettingsManager::RegisterType<settings::Music>(settings::Music::className);
        vantor::framework::SettingsManager::Initialise();
        // Start-up order: the balance, then what is owed on it, then the keys.
        CounterManager::Initialise();
        PendingRewardsManager::Initialise();
        KeysManager::Initialise();
        ChestRewardsManager::Initialise();
        LuckyBoxManager::Initialise();
        PreFinishManager::Initialise();
    }
    // The store is cleared before the Load calls, so each manager reads an empty save instead of
    // the values an earlier test left behind.
    void SetUp() override {
        StorageManager::Clear();
        StatesManager::ResetForTests();
        KeysManager::Load();
        ChestRewardsManager::Load();
        LuckyBoxManager::Load();
        // Set by hand so that a box taken or refused in an earlier test cannot hide the offer in
        // this one.
        LuckyBoxManager::isLuckyBoxAvailable = true;
        PendingRewardsManager::Load();
        CounterManager::Load();
        // A full copy by value, taken before the test body edits any setting.
        saved_ = App();
    }
    void TearDown() override {
        App() = saved_;
        StatesManager::ResetForTests();
    }
    // Only moves the index the managers ask about; no course is loaded.
    static void AtLevel(int level) { LevelsManager::currentLevelIndex = level; }
    settings::Application saved_;
};

// ---- Keys ----

TEST_F(Progression, AKeyIsOfferedOnTheDrawnLevelOnceAndNeverWithAFullSet) {
    struct Case {
        const char* what;
        int level, lastCollected, gap, keys;
        bool offered;
    };
    // A key is due once level >= last + gap. With last 2 and gap 3 it is due from level 5, so 4 is
    // refused while 7 still gets it. Two rows meet that sum and are refused by other rules: level
    // 2 with gap 0 is the level of the last key itself, and level 0 (-3 + 3 = 0) never offers one.
    // Three keys held refuse it at any level.
    const Case cases[] = {
        {"the drawn level", 5, 2, 3, 0, true},
        {"before it", 4, 2, 3, 0, false},
        {"the level of the last key", 2, 2, 0, 0, false},
        {"three keys held", 5, 2, 3, 3, false},
        {"two keys held", 5, 2, 3, 2, true},
        {"level 0", 0, -3, 3, 0, false},
        {"the drawn level went by without the key", 7, 2, 3, 0, true},
    };
    for (const Case& c : cases) {
        KeysManager::keysCount = c.keys;
        KeysManager::lastLevelKeyCollected = c.lastCollected;
        KeysManager::lastRandomLevel = c.gap;
        AtLevel(c.level);
        EXPECT_EQ(KeysManager::IsKeyAvailable(), c.offered) << c.what;
        if (c.offered) {
            // Asking is not a pure query: a granted offer has already replaced the gap by now, so
            // this reads the new draw, not c.gap.
            int gap = KeysManager::lastRandomLevel;
            EXPECT_GE(gap, App().levelsWithKeysFrequencyMin) << c.what << ": the gap is drawn again at once";
            EXPECT_LE(gap, App().levelsWithKeysFrequencyMax) << c.what;
            EXPECT_EQ(StorageManager::GetInt(KeysManager::lastRandomLevelKey), gap) << c.what;
            // The second refusal holds only if the new gap puts the next key beyond this level. At
            // level 7 with the last key at 2, a new gap of 4 makes level 6 the due one, already
            // passed, so another offer would be right.
            if (c.level < c.lastCollected + gap) {
                EXPECT_FALSE(KeysManager::IsKeyAvailable()) << c.what << ": a second key of the level is refused";
            }
        }
    }
}

TEST_F(Progression, TheFirstAskDrawsTheGapWithinTheSettingsBothEndsIncluded) {
    App().levelsWithKeysFrequencyMin = 2;
    App().levelsWithKeysFrequencyMax = 4;
    std::map<int, int> seen;
    for (int i = 0; i < 600; ++i) {
        // With -1 in place the ask has to draw a gap. The last key at level 100 keeps level 1 far
        // from due, so no offer follows and the value read below is that first draw.
        KeysManager::lastRandomLevel = -1;
        KeysManager::lastLevelKeyCollected = 100;
        AtLevel(1);
        KeysManager::IsKeyAvailable();
        ++seen[KeysManager::lastRandomLevel];
    }
    // Checked before the loop below, because seen[gap] would insert a zero entry for a gap that
    // was never drawn. Three values share 600 draws, about 200 each with a standard deviation near
    // 11.5, so 150 leaves wide room.
    EXPECT_EQ(seen.size(), 3u);
    for (int gap : {2, 3, 4}) EXPECT_GT(seen[gap], 150) << gap;
}

TEST_F(Progression, CollectedKeysArePersistedAndAStoredFullSetLoadsAsTwo) {
    AtLevel(6);
    // Subscribed before the key is collected, since the event is raised inside the Call below.
    Counter changed(Events::ChestTokensCountChanged);
    Events::PlayerKeyCollected.Call();
    EXPECT_EQ(KeysManager::keysCount, 1);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(StorageManager::GetInt(KeysManager::keysCountStorageKey), 1);
    EXPECT_EQ(StorageManager::GetInt(KeysManager::lastLevelCollectedKey), 6);
    // 1 + 5 would be 6; the count stops at 3, and the clamped value is what gets stored.
    KeysManager::AddKeys(5);
    EXPECT_EQ(KeysManager::keysCount, 3) << "clamped to the three slots";
    EXPECT_EQ(StorageManager::GetInt(KeysManager::keysCountStorageKey), 3);
    // The store holds 3 here, yet loading gives 2, so a restart never begins with a full set.
    KeysManager::Load();
    EXPECT_EQ(KeysManager::keysCount, 2);
    // Removing more than is held stops at 0: 2 - 9 does not go negative.
    KeysManager::RemoveKeys(9);
    EXPECT_EQ(KeysManager::keysCount, 0);
}

TEST_F(Progression, ThreeKeysOpenTheChestRoomAfterTheRaceFewerGoStraightToTheFinish) {
    for (int keys : {2, 3}) {
        // The previous pass ended in Finish, so each key count needs its own clean start.
        StatesManager::ResetForTests();
        StatesManager::ChangeState(StatesManager::State::Game);
        KeysManager::keysCount = keys;
        Counter request(Events::ChestsPopupShowRequest);
        // The handlers run inside this call. With two keys they have already moved on to Finish
        // when it returns; with three the state waits in PreFinish until the popup reports that it
        // is hidden.
        StatesManager::ChangeState(StatesManager::State::PreFinish);
        EXPECT_EQ(request.count, keys == 3 ? 1 : 0) << keys;
        EXPECT_EQ(StatesManager::currentState, keys == 3 ? StatesManager::State::PreFinish : StatesManager::State::Finish)
            << keys;
        if (keys == 3) {
            Events::ChestsPopupHidden.Call();
            EXPECT_EQ(StatesManager::currentState, StatesManager::State::Finish) << "the room always ends in Finish";
        }
    }
}

TEST_F(Progression, TheRateStatePassesOnToTheFinishWithoutARatePopup) {
    StatesManager::ChangeState(StatesManager::State::Game);
    StatesManager::ChangeState(StatesManager::State::Rate);
    EXPECT_EQ(StatesManager::currentState, StatesManager::State::Finish);
    // The previous state proves that Rate was really entered and left within the one call, not
    // skipped.
    EXPECT_EQ(StatesManager::previousState, StatesManager::State::Rate);
}

// ---- Chest prizes ----

TEST_F(Progression, EveryOpeningShufflesTheNinePrizesAndTheBestPrizeIsAHundredToFourHundred) {
    engine::Random::Global().Seed(3);
    std::map<int, int> bestAmounts;
    for (int visit = 0; visit < 400; ++visit) {
        ChestRewardsManager::isEasyMode = false;
        // Showing the popup is what draws a new set of nine; the calls below then take the prizes
        // one by one in their dealt order.
        Events::ChestsPopupShown.Call();
        std::vector<int> coins;
        int best = 0;
        for (int i = 0; i < 9; ++i) {
            Reward r = ChestRewardsManager::GetNextScenarioReward();
            ASSERT_EQ(r.type, Reward::Type::Coins);
            if (r.isBest) {
                ++best;
                ++bestAmounts[r.amount];
                EXPECT_EQ(r.amount, ChestRewardsManager::currentBestCoinsRewardAmount);
            } else {
                coins.push_back(r.amount);
            }
        }
        ASSERT_LE(best, 1);
        // The ordinary prizes are the pool's, less the one the best prize replaced.
        std::vector<int> pool{5, 5, 10, 10, 10, 15, 15, 50, 50};
        // std::includes needs both ranges sorted, and it respects repeats: three tens fit the
        // pool, a fourth would not.
        std::sort(coins.begin(), coins.end());
        EXPECT_TRUE(std::includes(pool.begin(), pool.end(), coins.begin(), coins.end()));
        EXPECT_EQ(coins.size(), size_t(9 - best));
    }
    // Four distinct amounts, each checked below to be one of four allowed values, means that every
    // one of them turned up.
    ASSERT_EQ(bestAmounts.size(), 4u);
    for (auto [amount, n] : bestAmounts) EXPECT_TRUE(amount == 100 || amount == 200 || amount == 300 || amount == 400);
}

TEST_F(Progression, BestPrizeAmongTheFirstThreeInEasyModeThenOnTheSettingsShareAnywhere) {
    // Seeded openings; the tolerance is five standard deviations of the count.
    constexpr int visits = 4000;
    engine::Random::Global().Seed(2024);
    std::vector<int> easyAt(9, 0);
    for (int v = 0; v < visits; ++v) {
        // Set again before each draw, so every one of the visits is an easy-mode draw whatever the
        // draw before did to the flag.
        ChestRewardsManager::isEasyMode = true;
        ChestRewardsManager::RefreshRewardsScenario();
        for (int i = 0; i < 9; ++i)
            if (ChestRewardsManager::currentScenario[size_t(i)].isBest) ++easyAt[size_t(i)];
    }
    EXPECT_EQ(easyAt[0] + easyAt[1] + easyAt[2], visits) << "always in the first three";
    // Each position expects 4000 / 3, about 1333, with a standard deviation near 29.8, so the
    // tolerance is about 149.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(easyAt[size_t(i)], visits / 3.0, 5 * std::sqrt(visits * (1 / 3.0) * (2 / 3.0)));

    for (int setting : {30, 0, 99}) {
        App().chestBestRewardProbability = setting;
        // A setting of n gives n + 1 chances in a hundred: 30 means 0.31, 0 still means 0.01, and
        // 99 means a best prize every time.
        double p = (setting + 1) / 100.0;
        int withBest = 0;
        std::vector<int> at(9, 0);
        for (int v = 0; v < visits; ++v) {
            ChestRewardsManager::isEasyMode = false;
            ChestRewardsManager::RefreshRewardsScenario();
            for (int i = 0; i < 9; ++i)
                if (ChestRewardsManager::currentScenario[size_t(i)].isBest) {
                    ++withBest;
                    ++at[size_t(i)];
                }
        }
        double sd = std::sqrt(visits * p * (1 - p));
        // For 30 this is 1240 within about 147. For 99 the deviation is 0, and the added 1 keeps
        // the tolerance from vanishing.
        EXPECT_NEAR(withBest, visits * p, 5 * sd + 1) << "setting " << setting;
        // Setting 0 yields only about 40 best prizes over nine positions, too few to judge the
        // spread. At 30 each position expects about 137, and the integer divisions set the bar
        // near half of that.
        if (setting == 30) {
            for (int i = 0; i < 9; ++i) EXPECT_GT(at[size_t(i)], withBest / 9 / 2) << "any of the nine positions: " << i;
        }
    }
}

TEST_F(Progression, WinningTheBestPrizeEndsEasyModeForGood) {
    ChestRewardsManager::isEasyMode = true;
    Reward best = ChestRewardsManager::GetBestReward();
    EXPECT_TRUE(best.isBest);
    Counter opened(Events::ChestBestRewardOpened);
    // Promised first, so the amount is already owed when Receive runs.
    PendingRewardsManager::Promise(best.amount);
    best.Receive();
    EXPECT_EQ(opened.count, 1);
    EXPECT_FALSE(ChestRewardsManager::isEasyMode);
    // Reading the store again shows that the flag was saved at the win and not merely changed in
    // memory.
    ChestRewardsManager::Load();
    EXPECT_FALSE(ChestRewardsManager::isEasyMode) << "stored";
    EXPECT_THROW(ChestRewardsManager::GetRandomRewardsForChests(3), std::logic_error);
}

// ---- Lucky box ----

TEST_F(Progression, TheChestIsOfferedEveryFewLevelsUntilTakenOrRefused) {
    App().levelsWithLuckyBoxFrequency = 5;
    struct Case {
        int level;
        bool skinReadyBefore;
        bool offered;
    };
    // With a frequency of 5 the multiples of 5 offer the box. The level right after a multiple
    // offers it too, but only if the skin was ready before: 6 and 1 (after 0) do, 7 does not.
    const Case cases[] = {{5, false, true}, {10, false, true}, {15, false, true}, {4, false, false}, {6, false, false}, {6, true, true}, {7, true, false}, {1, true, true}};
    for (const Case& c : cases) {
        LuckyBoxManager::isLuckyBoxAvailable = true;
        LuckyBoxManager::isPreviousLevelSkinReady = c.skinReadyBefore;
        AtLevel(c.level);
        EXPECT_EQ(LuckyBoxManager::IsLuckyBoxAvailable(), c.offered) << "level " << c.level;
    }
    for (auto* outcome : {&Events::LuckyBoxCollected, &Events::LuckyBoxRejected}) {
        AtLevel(10);
        // Reset makes the box available again; without it the second outcome would start from the
        // state the first one left.
        Events::Reset.Call();
        ASSERT_TRUE(LuckyBoxManager::IsLuckyBoxAvailable());
        outcome->Call();
        EXPECT_FALSE(LuckyBoxManager::IsLuckyBoxAvailable()) << outcome->name();
        Events::Reset.Call();
        EXPECT_TRUE(LuckyBoxManager::IsLuckyBoxAvailable()) << "a new level offers it again";
    }
}

TEST_F(Progression, SkinProgressClampsAtAHundredAndIsStoredUntilTheSkinIsDealtWith) {
    LuckyBoxManager::currentUnlockingSkinIndex = 4;
    LuckyBoxManager::SetPercents(90);
    // Created after SetPercents(90), so only the raises caused by AddPercents are counted.
    Counter available(Events::LuckyBoxSkinAvailable), updated(Events::LuckyBoxProgressUpdated);
    // 90 + 20 is cut to 100, and reaching 100 announces the skin once.
    LuckyBoxManager::AddPercents(20);
    EXPECT_EQ(LuckyBoxManager::currentUnlockProgress, 100);
    EXPECT_EQ(available.count, 1);
    EXPECT_EQ(updated.count, 1);
    EXPECT_TRUE(LuckyBoxManager::isPreviousLevelSkinReady);
    LuckyBoxManager::Load();
    EXPECT_EQ(LuckyBoxManager::currentUnlockProgress, 100);
    EXPECT_EQ(LuckyBoxManager::currentUnlockingSkinIndex, 4);
    for (auto* outcome : {&Events::LuckyBoxSkinCollected, &Events::LuckyBoxSkinRejected}) {
        // Either outcome sets the index to -1 and the stored progress to 0, so both are restored
        // for each pass.
        LuckyBoxManager::currentUnlockingSkinIndex = 4;
        LuckyBoxManager::SetPercents(100);
        outcome->Call();
        EXPECT_EQ(LuckyBoxManager::currentUnlockingSkinIndex, -1) << outcome->name();
        EXPECT_EQ(StorageManager::GetInt(LuckyBoxManager::unlockProgressStorageKey), 0) << outcome->name();
    }
}

// ---- The coins a place pays ----

TEST_F(Progression, APlaceRewardIsOwedFromTheFinishAndPaidExactlyOnce) {
    // The list is indexed by place - 1: second place pays 50, fourth pays 0.
    App().coinsForPlace = {100, 50, 25, 0};
    CounterManager::values.currency = 40;
    AtLevel(3);
    // The arguments are the level, then the place. The finish only records the debt; the balance
    // stays at 40 until Pay.
    Events::LevelSucceed.Call(3, 2);
    EXPECT_EQ(PendingRewardsManager::pendingCoins, 50);
    Events::LevelFinished.Call(3);  // the counter's save carries the promise
    EXPECT_EQ(StorageManager::GetInt(PendingRewardsManager::pendingCoinsKey), 50);
    // Pay returns what it really handed over and lowers the debt by it, which is why the same call
    // repeated gives 0.
    EXPECT_EQ(PendingRewardsManager::Pay(50), 50);
    EXPECT_EQ(CounterManager::values.currency, 90);
    EXPECT_EQ(PendingRewardsManager::Pay(50), 0) << "a second arrival pays nothing";
    EXPECT_EQ(CounterManager::values.currency, 90);
    // The new balance and the cleared debt are both in the store after paying. If only one were
    // saved, a restart could pay twice or lose the coins.
    EXPECT_EQ(StorageManager::GetInt(CounterManager::currencyKey), 90);
    EXPECT_EQ(StorageManager::GetInt(PendingRewardsManager::pendingCoinsKey), 0);

    // A place that pays nothing is owed nothing.
    Events::LevelFailed.Call(3, 4);
    EXPECT_EQ(PendingRewardsManager::pendingCoins, 0);
}

TEST_F(Progression, WhatIsStillOwedWhenTheGameClosesIsPaidAtTheNextStart) {
    CounterManager::values.currency = 10;
    CounterManager::Save();
    // The balance of 10 is saved without these coins, so the store holds 10 and a debt of 150, as
    // after closing before the payment.
    PendingRewardsManager::Promise(150);
    StorageManager::Save();
    // The next session: everything from the store.
    CounterManager::Load();
    PendingRewardsManager::Load();
    // This event settles the debt, so both managers must have loaded by now: 10 + 150 = 160.
    Events::ApplicationLoaded.Call();
    EXPECT_EQ(CounterManager::values.currency, 160);
    EXPECT_EQ(PendingRewardsManager::pendingCoins, 0);
    // A third session from the store alone: it finds 160 with nothing owed, so the same event adds
    // nothing.
    CounterManager::Load();
    PendingRewardsManager::Load();
    Events::ApplicationLoaded.Call();
    EXPECT_EQ(CounterManager::values.currency, 160) << "paid once";
}

}  // namespace
