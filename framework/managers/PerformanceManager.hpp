#pragma once
// Rendering quality picked by measurement. Presets ("Pipelines" folder, index 0 the
// best) each carry `frameCost`, their frame time relative to the others on a fill-bound
// machine. When the game's first scene is up (StartAnalysis), frames run unpaced for a
// second at the stored preset (default 2); from that second's frame rate the best preset
// expected to hold `pickFps` is picked at once and saved. After that, a window of
// `frames` frames under `framesFailed` fps steps down one preset (the machine got busier);
// nothing steps up again in that run.
#include <string>
#include <vector>

#include "engine/render/RenderQuality.hpp"

namespace vantor::framework {

struct Pipeline {
    std::string name;
    engine::RenderQuality quality;
    float frameCost = 1.0f;
};

class PerformanceManager {
public:
    static constexpr const char* currentPipelineKey = "currentPipeline";
    static constexpr const char* pipelinesFolderName = "Pipelines";
    static constexpr int frames = 300;
    static constexpr int framesFailed = 50;
    // Frames a second the picked preset should manage in the measured scene; above the
    // display rate, since a race has more on screen than the menu.
    static constexpr float pickFps = 66.0f;
    static constexpr float pickSeconds = 1.0f;
    // Frames skipped before the measured second (the first screen fading in), and frames
    // longer than this left out of it (a hitch of loading says nothing of the preset).
    static constexpr int pickSkipFrames = 10;
    static constexpr float hitchSeconds = 0.25f;

    static void Initialise();
    // Measures the next second and picks the preset; once a run (later calls do nothing).
    static void StartAnalysis();
    // No (more) measuring in this run: the preset stays as it is set.
    static void StopAnalysis();
    static void Reset();
    static void ChangePipeline(int index);
    static int GetCurrentPipeline() { return currentPipeline_; }
    // Index of the preset named `name` ("2.medium" or just "medium"), or -1.
    static int FindPipeline(const std::string& name);
    // The best preset expected to hold `pickFps` when the current one ran at `fps`.
    static int PickPipeline(double fps);
    static void Save();
    static const std::vector<Pipeline>& assets() { return assets_; }
    // One frame of `seconds` (the Update handler in a window; tests call it directly).
    static void CountFrame(float seconds);
    static bool picking() { return phase_ == Phase::Picking; }

private:
    enum class Phase { Off,
                       Picking,
                       Watching };
    static void OnUpdate();
    static void OnApplicationResumed();
    static void Measure();
    static void SetPhase(Phase phase);
    static void Apply(int index);

    static inline Phase phase_ = Phase::Off;
    static inline bool analysed_ = false;
    static inline int currentPipeline_ = 0;
    static inline int counterFrames_ = 0;
    static inline int skipped_ = 0;
    static inline float counterTimes_ = 0;
    static inline std::vector<Pipeline> assets_;
};

}  // namespace vantor::framework
