#pragma once
// Adaptive rendering quality. Presets ("Pipelines" folder, index 0 the best) are
// measured over windows of 300 frames: one window under 50 fps steps down and forbids
// stepping up for the rest of the run; seven windows over 58 fps step up once.
#include <string>
#include <vector>

#include "engine/render/RenderQuality.hpp"

namespace vantor::framework {

struct Pipeline {
    std::string name;
    engine::RenderQuality quality;
};

class PerformanceManager {
public:
    static constexpr const char* currentPipelineKey = "currentPipeline";
    static constexpr const char* pipelinesFolderName = "Pipelines";
    static constexpr int frames = 300;
    static constexpr int framesSucceed = 58;
    static constexpr int framesFailed = 50;
    static constexpr int succeedCount = 5;

    static void Initialise();
    static void StartAnalysis();
    static void StopAnalysis() { isRunning_ = false; }
    static void Reset();
    static void ChangePipeline(int index);
    // Index of the preset named `name` ("2.medium" or just "medium"), or -1.
    static int FindPipeline(const std::string& name);
    static int GetCurrentPipeline() { return currentPipeline_; }
    static void Save();
    static const std::vector<Pipeline>& assets() { return assets_; }
    // One frame of `seconds` (the Update handler; tests call it directly).
    static void CountFrame(float seconds);
    static bool allowPipelineUpgrade() { return allowPipelineUpgrade_; }

private:
    static void OnUpdate();
    static void OnApplicationResumed();
    static void Measure();

    static inline bool allowPipelineUpgrade_ = true;
    static inline int currentPipeline_ = 0;
    static inline int counterFrames_ = 0;
    static inline int counterSucceed_ = 0;
    static inline float counterTimes_ = 0;
    static inline bool isRunning_ = false;
    static inline std::vector<Pipeline> assets_;
};

}  // namespace vantor::framework
