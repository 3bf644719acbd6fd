#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Preferences.hpp"
#include "engine/render/RenderQuality.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/PerformanceManager.hpp"
#include "framework/managers/StorageManager.hpp"

using namespace vantor::framework;
namespace fs = std::filesystem;

namespace {

class PerformanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("leapline-perf-" + std::to_string(::getpid()));
        engine::Preferences::SetDataFolder(dir);
        StorageManager::Clear();
    }
    void TearDown() override { fs::remove_all(dir); }
    // A 300-frame window at `fps`.
    void Window(double fps) {
        for (int i = 0; i < PerformanceManager::frames; ++i) PerformanceManager::CountFrame(static_cast<float>(1.0 / fps));
    }
    fs::path dir;
};

TEST_F(PerformanceTest, StartsAtTheStoredIndexOrTwoAndAppliesThePreset) {
    PerformanceManager::Initialise();
    ASSERT_GE(PerformanceManager::assets().size(), 3u);
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 2);
    EXPECT_FLOAT_EQ(engine::RenderQuality::Current().resolutionScale,
                    PerformanceManager::assets()[2].quality.resolutionScale);
    StorageManager::SetInt(PerformanceManager::currentPipelineKey, 99);
    PerformanceManager::Initialise();
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), int(PerformanceManager::assets().size()) - 1) << "clamped";
}

TEST_F(PerformanceTest, OneSlowWindowStepsDownAndUpgradesNeverComeBack) {
    PerformanceManager::Initialise();
    PerformanceManager::ChangePipeline(1);
    Window(60);
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 1);
    Window(40);  // slow: one step down, saved
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 2);
    EXPECT_EQ(StorageManager::GetInt(PerformanceManager::currentPipelineKey), 2);
    EXPECT_FALSE(PerformanceManager::allowPipelineUpgrade());
    for (int i = 0; i < 20; ++i) Window(60);
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 2) << "no way back up in this run";
}

TEST_F(PerformanceTest, SevenFastWindowsStepUpOnceAndMiddlingWindowsChangeNothing) {
    PerformanceManager::Initialise();
    for (int i = 0; i < 6; ++i) Window(60);
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 2);
    Window(60);
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 1);
    for (int i = 0; i < 10; ++i) Window(55);
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 1);
}

// At the best preset every seventh fast window "steps up" to the same index: that is no
// change, and the save file is not written for it (it was, with two fsyncs, every 35 s).
TEST_F(PerformanceTest, FastWindowsAtTheBestPresetWriteNothing) {
    PerformanceManager::Initialise();
    PerformanceManager::ChangePipeline(0);
    PerformanceManager::Save();
    fs::path file = dir / engine::Preferences::FileName;
    ASSERT_TRUE(fs::exists(file));
    fs::remove(file);
    for (int i = 0; i < 30; ++i) Window(60);
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 0);
    EXPECT_FALSE(fs::exists(file)) << "the unchanged preset was saved again";
}

}  // namespace
