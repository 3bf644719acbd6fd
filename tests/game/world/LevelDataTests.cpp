/*
 * Checks how a level's block list is chosen, assembled and overridden, and also number formatting,
 * stored counters and remote parameters. The assembly tests build their blocks by hand in a Course
 * and call Assemble directly, so they need no assets. Tests that touch loaded levels, events or
 * storage call SharedWorld first, which initialises the managers. Those managers keep static state
 * for the whole program, so a test that changes levelsData or the settings puts the saved values
 * back before it ends.
 */
#include <gtest/gtest.h>

#include "game/managers/DataManager.hpp"
#include "game/managers/FormatManager.hpp"
#include "tests/game/world/WorldFixture.hpp"

using namespace vantor::application;
using generation::BlockData;
using generation::LevelData;
using managers::DataManager;

namespace {

std::unique_ptr<BlockData> MakeBlock(const std::string& name, float length) {
    auto b = std::make_unique<BlockData>();
    b->name = name;
    b->settings.length = length;
    return b;
}

std::vector<std::string> Names(const std::vector<BlockData*>& list) {
    std::vector<std::string> n;
    for (auto* b : list) n.push_back(b->name);
    return n;
}

// Four authored blocks, the two special blocks (the indent with its 5-long floor piece)
// and the finish block.
struct Course {
    // Owns the blocks through pointers, so the raw pointers in special, finish and the level stay
    // valid when this vector grows. Plank, gap and finish must be added first, in that order,
    // because the constructor picks them out by index.
    std::vector<std::unique_ptr<BlockData>> owned;
    std::vector<BlockData*> special;
    BlockData* finish = nullptr;
    LevelData level;
    explicit Course(std::vector<float> lengths) {
        owned.push_back(MakeBlock("plank", 10));
        owned.push_back(MakeBlock("gap", 5));
        owned.back()->staticGenerationElementsData.resize(1);
        owned.push_back(MakeBlock("finish", 30));
        special = {owned[0].get(), owned[1].get()};
        finish = owned[2].get();
        std::vector<BlockData*> data;
        for (size_t i = 0; i < lengths.size(); ++i) {
            owned.push_back(MakeBlock("b" + std::to_string(i + 1), lengths[i]));
            data.push_back(owned.back().get());
        }
        level.SetData(data);
    }
};

}  // namespace

TEST(LevelChoice, WrapsOverEveryEntryButTheFirst) {
    struct Case {
        int level, levels, entry;
    } cases[] = {{1, 5, 1}, {2, 5, 2}, {4, 5, 4}, {5, 5, 1}, {9, 5, 1}, {10, 5, 2}, {1, 2, 1}, {7, 2, 1}, {23, 23, 1}};
    // The cases fit 1 + (level - 1) % (levels - 1). With 5 entries, level 10 gives 1 + 9 % 4 = 2
    // and level 5 gives 1 + 4 % 4 = 1, back to the entry after the first.
    for (const Case& c : cases) EXPECT_EQ(DataManager::LevelIndexFor(c.level, c.levels), c.entry) << c.level;
    for (int level = 1; level < 200; ++level) EXPECT_NE(DataManager::LevelIndexFor(level, 7), 0);
    EXPECT_THROW(DataManager::LevelIndexFor(3, 1), std::logic_error);
}

// The last three arguments are the plank frequency, the gap length and the length limit. A
// frequency of 2 puts a plank after b2 but not after b4, since nothing follows the last block.
// Where a plank and a gap meet, the plank goes first.
TEST(LevelAssembly, PlanksAndGapsGoBetweenTheAuthoredBlocks) {
    Course c({20, 30, 40, 50});
    DataManager::Assemble(c.level, c.special, c.finish, 2, 10.0f, 100000);
    EXPECT_EQ(Names(c.level.extendedData),
              (std::vector<std::string>{"b1", "gap", "b2", "plank", "gap", "b3", "gap", "b4"}));
    // One shared indent: stretched to the gap length, its floor piece scaled to match.
    EXPECT_FLOAT_EQ(c.special[1]->settings.length, 10.0f);
    EXPECT_FLOAT_EQ(c.special[1]->staticGenerationElementsData[0].transformInfo.scale.z, 2.0f);
    // GetDistance counts the inserted blocks, 140 + 3 gaps of 10 + a plank of 10 = 180, while the
    // distance field holds the authored 140.
    EXPECT_FLOAT_EQ(c.level.GetDistance(), 20 + 30 + 40 + 50 + 3 * 10 + 10);
    EXPECT_FLOAT_EQ(c.level.distance, 140.0f);
}

TEST(LevelAssembly, WithoutPlanksAndGapsTheListIsTheAuthoredOne) {
    Course c({20, 30, 40, 50});
    DataManager::Assemble(c.level, c.special, c.finish, 0, 0.0f, 100000);
    EXPECT_EQ(Names(c.level.extendedData), (std::vector<std::string>{"b1", "b2", "b3", "b4"}));
    EXPECT_FLOAT_EQ(c.level.GetDistance(), 140.0f);
}

TEST(LevelAssembly, AnOverlongCourseIsCutAndClosedWithTheFinish) {
    Course c({100, 100, 100, 100, 100, 100});
    // The running length first reaches 250 at the third block.
    DataManager::Assemble(c.level, c.special, c.finish, 0, 0.0f, 250);
    EXPECT_EQ(Names(c.level.extendedData), (std::vector<std::string>{"b1", "b2", "b3", "finish"}));
    // Three blocks of 100 plus the finish of 30. The block that crosses the limit is kept, so the
    // result may exceed 250.
    EXPECT_FLOAT_EQ(c.level.GetDistance(), 330.0f);

    // Reached only at the last block, or never: left as it is.
    Course d({100, 100, 100});
    DataManager::Assemble(d.level, d.special, d.finish, 0, 0.0f, 300);
    EXPECT_EQ(Names(d.level.extendedData), (std::vector<std::string>{"b1", "b2", "b3"}));
    // The same level is assembled a second time and still has three blocks: the extended list is
    // rebuilt, not appended to.
    DataManager::Assemble(d.level, d.special, d.finish, 0, 0.0f, 1000);
    EXPECT_EQ(d.level.extendedData.size(), 3u);
}

TEST(LevelAssembly, MissingSpecialBlocksAreAnErrorOfTheList) {
    Course c({10, 10});
    // Planks need the first special block and gaps the second. The second call supplies the plank
    // alone and asks for gaps of 6, so it throws too.
    EXPECT_THROW(DataManager::Assemble(c.level, {}, c.finish, 2, 0.0f, 1000), std::logic_error);
    EXPECT_THROW(DataManager::Assemble(c.level, {c.special[0]}, c.finish, 0, 6.0f, 1000), std::logic_error);
}

TEST(LevelOverrides, ReplaceFromTheChangedListThenRemoveByOriginalPosition) {
    world_test::SharedWorld();
    // The list is shared by the whole test program and is about to point at the local levels, so
    // the real one must return before they go out of scope.
    auto saved = DataManager::levelsData;
    std::vector<LevelData> levels(5);
    DataManager::levelsData.clear();
    for (auto& l : levels) DataManager::levelsData.push_back(&l);
    using O = settings::GenerationDataOverload;
    auto make = [](int c, int o) {
        O x;
        x.currentIndex = c;
        x.overloadedIndex = o;
        return x;
    };
    // 1 plays 3, then 3 plays 1 (read from the list as already changed: still 3), 2 goes.
    DataManager::OverloadLevelData({make(1, 3), make(3, 1), make(2, 0)});
    // From {0, 1, 2, 3, 4} the first override gives {0, 3, 2, 3, 4}. The second copies slot 1,
    // already 3, into slot 3 and changes nothing. An overloaded index of 0 then drops slot 2,
    // leaving {0, 3, 3, 4}.
    EXPECT_EQ(DataManager::levelsData, (std::vector<LevelData*>{&levels[0], &levels[3], &levels[3], &levels[4]}));
    EXPECT_THROW(DataManager::OverloadLevelData({make(9, 1)}), std::logic_error);
    DataManager::levelsData = saved;
}

TEST(LevelAssets, LoadWithTheirSpecialAndStartBlocks) {
    world_test::SharedWorld();
    EXPECT_GE(DataManager::levelsData.size(), 21u);
    EXPECT_GE(DataManager::blocksData.size(), 12u);
    // A wrong count stops the test here, because the next lines index both entries. Assemble
    // depends on this order: plank first, gap second.
    ASSERT_EQ(DataManager::specialData.size(), 2u);
    EXPECT_NE(DataManager::specialData[0]->name.find("Plank"), std::string::npos);
    EXPECT_NE(DataManager::specialData[1]->name.find("Indent"), std::string::npos);
    EXPECT_GE(DataManager::startBlockData.size(), 1u);
    ASSERT_NE(DataManager::finishBlockData, nullptr);
    for (auto* b : DataManager::blocksData) {
        EXPECT_EQ(b->name.find("Block.Start"), std::string::npos) << b->name;
        EXPECT_NE(b, DataManager::finishBlockData);
    }
    for (auto* level : DataManager::levelsData) {
        EXPECT_EQ(level->data.back(), DataManager::finishBlockData) << level->name;
        EXPECT_NE(level->tribune, nullptr) << level->name;
    }
}

TEST(Format, ShortNumbersTruncateAndOrdinalsFollowEnglish) {
    using managers::FormatManager;
    // One decimal is kept and cut, not rounded, so 1999 gives 1.9K and 999999 stays 999.9K instead
    // of becoming 1000K. A zero decimal is dropped, as 1099 shows.
    std::pair<int, const char*> numbers[] = {{999, "999"}, {1000, "1K"}, {1099, "1K"}, {1100, "1.1K"}, {1999, "1.9K"}, {999999, "999.9K"}, {1000000, "1M"}, {1250000, "1.2M"}, {999999999, "999.9M"}, {-5, "-5"}};
    for (auto& [n, text] : numbers) EXPECT_EQ(FormatManager::ShortenNumber(n), text) << n;
    // 11, 12 and 13 take "th" despite their last digit, and 111 shows that the exception also
    // holds above a hundred.
    std::pair<int, const char*> places[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"}, {12, "th"}, {13, "th"}, {21, "st"}, {22, "nd"}, {111, "th"}, {0, "th"}, {103, "rd"}};
    for (auto& [n, text] : places) EXPECT_EQ(FormatManager::Position(n), text) << n;
}

TEST(Counters, AWonLevelStoresTheNextNumberAFailedOneKeepsIt) {
    world_test::SharedWorld();
    using managers::CounterManager;
    using managers::LevelsManager;
    CounterManager::SetStoredLevel(6);
    LevelsManager::isCurrentLevelSucceed = false;
    Events::LevelFinished.Call(6);
    EXPECT_EQ(CounterManager::GetStoredLevel(), 6);
    EXPECT_EQ(vantor::framework::StorageManager::GetInt(CounterManager::levelKey), 6);
    LevelsManager::isCurrentLevelSucceed = true;
    Events::LevelFinished.Call(6);
    EXPECT_EQ(vantor::framework::StorageManager::GetInt(CounterManager::levelKey), 7);
    LevelsManager::isCurrentLevelSucceed = false;

    // Coins in the course come one by one; every change is announced with its delta.
    std::vector<int> deltas;
    // The handle is kept so that the same delegate can be removed below. The lambda holds deltas
    // by reference and must be unsubscribed before the vector is gone.
    auto h = vantor::framework::Delegate<void(int)>::Lambda(&deltas, [&](int d) { deltas.push_back(d); });
    Events::CurrencyChanged += h;
    int before = CounterManager::values.currency;
    Events::PlayerCoinCollected.Call();
    CounterManager::RemoveCurrency(5);
    Events::CurrencyChanged -= h;
    EXPECT_EQ(deltas, (std::vector<int>{1, -5}));
    EXPECT_EQ(CounterManager::values.currency, before - 4);
}

#include "engine/core/Log.hpp"
#include "framework/events/Events.hpp"
#include "framework/services/publisher/LocalPublisher.hpp"
#include "game/managers/SettingsManager.hpp"

namespace {

// Remote parameters reach the level list at the next reset; ones that do not fit the
// settings or the levels are refused, and the authored order stays.
TEST(RemoteParameters, LevelOverridesApplyAtTheNextResetAndBadOnesAreRefused) {
    using vantor::application::managers::DataManager;
    using vantor::framework::services::LocalPublisher;
    namespace app = vantor::application;
    world_test::SharedWorld();
    auto authored = DataManager::levelsData;
    auto& settings = app::managers::SettingsManager::application();
    auto overloads = settings.generationDataOverloads;

    EXPECT_NE(LocalPublisher::CheckRemoteParameters(R"({"plankFrequency": "many"})", "remote.parameters.json")
                  .find("plankFrequency"),
              std::string::npos)
        << "a value of the wrong type is named";
    std::string good = R"({"generationDataOverloads": [{"currentIndex": 1, "overloadedIndex": 5}]})";
    EXPECT_EQ(LocalPublisher::CheckRemoteParameters(good, "remote.parameters.json"), "");

    vantor::framework::Events::RemoteParametersReceived.Call(good);
    DataManager::ChooseLevel(1);
    EXPECT_EQ(DataManager::currentLevelData, authored[5]) << "level 1 now plays entry 5";

    // The accepted override rewrote the shared list in place, so it is undone before the refused
    // one is tried.
    DataManager::levelsData = authored;
    vantor::framework::Events::RemoteParametersReceived.Call(
        R"({"generationDataOverloads": [{"currentIndex": 99, "overloadedIndex": 1}]})");
    // Capturing starts before ChooseLevel, which is where index 99 is rejected. Here the refusal
    // is logged and no exception reaches the caller, unlike a direct call to OverloadLevelData.
    engine::LogCapture log;
    DataManager::ChooseLevel(1);
    EXPECT_TRUE(log.Contains("overrides ignored")) << log.Text();
    EXPECT_EQ(DataManager::levelsData, authored);
    EXPECT_EQ(DataManager::currentLevelData, authored[1]);

    settings.generationDataOverloads = overloads;
    DataManager::levelsData = authored;
}

}  // namespace
