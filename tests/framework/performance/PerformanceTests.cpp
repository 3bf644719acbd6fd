/*
 * Feeds made-up frame times to the PerformanceManager and checks which quality preset it picks,
 * applies and stores. The fixture gives every test an empty data folder and a freshly initialised
 * manager, which then stands at preset 2. StartAnalysis opens a short measurement, CountFrame
 * supplies its frames, and the pick follows from the measured rate and the presets' relative frame
 * costs. Later frames are judged in windows that can only lower the quality. Index 0 is the best
 * preset and index 3 the cheapest.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Preferences.hpp"
#include "engine/platform/FramePacing.hpp"
#include "engine/render/RenderQuality.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/PerformanceManager.hpp"
#include "framework/managers/StorageManager.hpp"

using namespace vantor::framework;
namespace fs = std::filesystem;

namespace {

class PerformanceTest : public ::testing::Test {
protected:
    // Storage is pointed at the folder and emptied before Initialise, because Initialise reads the
    // stored preset index. The size is asserted because the tests index presets up to 3.
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("leapline-perf-" + std::to_string(::getpid()));
        engine::Preferences::SetDataFolder(dir);
        StorageManager::Clear();
        PerformanceManager::Initialise();
        ASSERT_EQ(PerformanceManager::assets().size(), 4u);
    }
    // The manager is reached through static calls, so a running analysis would outlive the fixture
    // if it were not stopped here.
    void TearDown() override {
        PerformanceManager::StopAnalysis();
        fs::remove_all(dir);
    }
    static void Frames(int count, double fps) {
        for (int i = 0; i < count; ++i) PerformanceManager::CountFrame(static_cast<float>(1.0 / fps));
    }
    // The picking second at `fps`, after the frames it skips.
    static void PickingSecond(double fps) {
        Frames(PerformanceManager::pickSkipFrames, fps);
        // The cast drops the fraction, so one extra frame carries the total past the measured
        // span: at 10 fps and a span of 1 s, 11 frames make 1.1 s.
        Frames(static_cast<int>(fps * PerformanceManager::pickSeconds) + 1, fps);
    }
    // The frame rate at the current preset at which preset `i` is just expected to hold.
    static double FpsFor(int i) {
        const auto& a = PerformanceManager::assets();
        // Frame rate is taken to be inversely proportional to cost. With a pickFps of 60 and
        // preset i costing twice the current one, 120 fps is needed now to hold 60 there. For the
        // current preset itself the result is pickFps.
        return double(PerformanceManager::pickFps) * a[size_t(i)].frameCost /
               a[size_t(PerformanceManager::GetCurrentPipeline())].frameCost;
    }
    fs::path dir;
};

TEST_F(PerformanceTest, StartsAtTheStoredIndexOrTwoAndAppliesThePreset) {
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 2);
    EXPECT_FLOAT_EQ(engine::RenderQuality::Current().resolutionScale,
                    PerformanceManager::assets()[2].quality.resolutionScale);
    // Initialise reads the index again, and 99 is brought down to the last valid one.
    StorageManager::SetInt(PerformanceManager::currentPipelineKey, 99);
    PerformanceManager::Initialise();
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 3) << "clamped";
    EXPECT_EQ(PerformanceManager::FindPipeline("high"), 1);
    EXPECT_EQ(PerformanceManager::FindPipeline("3.low"), 3);
    EXPECT_EQ(PerformanceManager::FindPipeline("fast"), -1);
}

// Costs rise with quality, so the pick is the best preset the measured rate affords.
TEST_F(PerformanceTest, PresetsCostMoreTheBetterTheyLook) {
    const auto& a = PerformanceManager::assets();
    for (size_t i = 1; i < a.size(); ++i) EXPECT_GT(a[i - 1].frameCost, a[i].frameCost) << a[i].name;
}

TEST_F(PerformanceTest, OneMeasuredSecondPicksThePresetAtOnceAndSavesIt) {
    struct Case {
        double fps;
        int picked;
    };
    // The rates are worked out once, while preset 2 is current; Clear and Initialise return to
    // that preset before each case, so they stay valid. The half frame per second puts a case just
    // above or just below the threshold.
    const Case cases[] = {
        {1000.0, 0},           // a real graphics card: the best
        {FpsFor(1) + 0.5, 1},  // high holds, ultra would not
        {FpsFor(2) + 0.5, 2},  // medium holds
        {FpsFor(2) - 0.5, 3},  // medium falls short: low
        {10.0, 3},             // nothing holds: the cheapest
    };
    for (const Case& c : cases) {
        StorageManager::Clear();
        PerformanceManager::Initialise();
        PerformanceManager::StartAnalysis();
        EXPECT_TRUE(engine::FramePacing::unpaced) << "the measured second runs unpaced";
        PickingSecond(c.fps);
        EXPECT_FALSE(PerformanceManager::picking()) << c.fps;
        EXPECT_FALSE(engine::FramePacing::unpaced) << "paced again after the pick";
        EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), c.picked) << c.fps << " fps";
        // Only a pick that leaves the starting preset is required to be in storage.
        if (c.picked != 2) {
            EXPECT_EQ(StorageManager::GetInt(PerformanceManager::currentPipelineKey), c.picked);
        }
        EXPECT_FLOAT_EQ(float(engine::RenderQuality::Current().shadowResolution),
                        float(PerformanceManager::assets()[size_t(c.picked)].quality.shadowResolution));
    }
}

// The first frames of the scene and loading hitches would make a fast machine look slow.
TEST_F(PerformanceTest, SkippedFramesAndHitchesDoNotCount) {
    PerformanceManager::StartAnalysis();
    Frames(PerformanceManager::pickSkipFrames, 2.0);  // the first scene fading in, slowly
    // If it counted, 0.9 s plus 100 frames of 1 ms would fill a second with 101 frames, and the
    // machine would seem to run at about 101 fps instead of 1000.
    PerformanceManager::CountFrame(0.9f);             // a hitch
    Frames(1001, 1000.0);
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 0);
}

TEST_F(PerformanceTest, PickingHappensOnceAndStopAnalysisKeepsThePreset) {
    // Stopping before any measurement keeps the current preset, so the following StartAnalysis has
    // nothing to pick. Initialise, further down, makes a pick possible again.
    PerformanceManager::StopAnalysis();
    PerformanceManager::StartAnalysis();
    EXPECT_FALSE(PerformanceManager::picking()) << "a kept preset is not measured";
    PickingSecond(1000.0);
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 2);

    PerformanceManager::Initialise();
    PerformanceManager::StartAnalysis();
    PickingSecond(1000.0);
    ASSERT_EQ(PerformanceManager::GetCurrentPipeline(), 0);
    PerformanceManager::StartAnalysis();
    EXPECT_FALSE(PerformanceManager::picking()) << "once a run";
}

TEST_F(PerformanceTest, AfterThePickSlowWindowsStepDownAndNothingStepsUp) {
    PerformanceManager::StartAnalysis();
    PickingSecond(FpsFor(1) + 0.5);
    ASSERT_EQ(PerformanceManager::GetCurrentPipeline(), 1);
    for (int i = 0; i < 20; ++i) Frames(PerformanceManager::frames, 60.0);
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 1) << "no step up at the display rate";

    fs::path file = dir / engine::Preferences::FileName;
    // With the file deleted, any save during the next windows would show as a new file. The preset
    // must also hold at 55 fps, since that shortfall is tolerated.
    fs::remove(file);
    for (int i = 0; i < 5; ++i) Frames(PerformanceManager::frames, 55.0);
    EXPECT_FALSE(fs::exists(file)) << "an unchanged preset was saved again";

    Frames(PerformanceManager::frames, 40.0);
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 2);
    EXPECT_EQ(StorageManager::GetInt(PerformanceManager::currentPipelineKey), 2);
    // One window at 40 fps has already moved the preset from 1 to 2. The next moves it to 3, the
    // last index, and the remaining ones must leave it there.
    for (int i = 0; i < 5; ++i) Frames(PerformanceManager::frames, 40.0);
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 3) << "never below the cheapest";
}

}  // namespace
