/*
 * Loads the quality presets, applies the stored one and then adjusts the choice from measured
 * frame times. Update feeds CountFrame, which fills a window of frames and calls Measure when it
 * is full; Measure picks or steps down, and Apply publishes the result to the renderer and to
 * PipelineChanged listeners. The phase decides how a window is filled and judged, and Off ignores
 * frames altogether. Presets are known by their position in the list, so their listing order
 * matters.
 */
#include "framework/managers/PerformanceManager.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/io/Resources.hpp"
#include "engine/platform/FramePacing.hpp"
#include "engine/platform/Platform.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/StorageManager.hpp"

namespace vantor::framework {
namespace {

// Lets the reader write straight into a Pipeline through a reference, so the pipeline must outlive
// this object.
struct QualityFields : engine::Fields {
    Pipeline& p;
    explicit QualityFields(Pipeline& pipeline) : p(pipeline) {}
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("resolutionScale", p.quality.resolutionScale);
        v.Field("shadows", p.quality.shadows);
        v.Field("shadowResolution", p.quality.shadowResolution);
        v.Field("particleDensity", p.quality.particleDensity);
        v.Field("postEffect", p.quality.postEffect);
        v.Field("frameCost", p.frameCost);
    }
};

// Only a window's frame times say anything of the machine: headless frames are a fixed
// 1/60 s and pictures drawn off screen never wait for a display.
bool Windowed() {
    engine::Platform* p = engine::Platform::GraphicsPlatform();
    return p && !p->headless();
}

}  // namespace

void PerformanceManager::Initialise() {
    SetPhase(Phase::Off);
    analysed_ = false;
    assets_.clear();
    for (auto& entry : engine::Resources::List(pipelinesFolderName, ".yaml")) {
        Pipeline p;
        p.name = entry.name;
        auto doc = engine::Resources::LoadYaml(pipelinesFolderName, entry.name);
        QualityFields fields(p);
        engine::FieldReader::Read(doc.root(), fields);
        // PickPipeline divides by this cost, so zero or a negative value from the data is raised
        // to a small positive one.
        p.frameCost = std::max(p.frameCost, 0.01f);
        assets_.push_back(std::move(p));
    }
    Reset();
    Apply(StorageManager::GetInt(currentPipelineKey, 2, 0, std::max(0, static_cast<int>(assets_.size()) - 1)));
    // Initialise can run again to reload the presets without adding the handlers twice.
    static bool subscribed = false;
    if (!subscribed) {
        Events::Update += Function<&PerformanceManager::OnUpdate>();
        Events::ApplicationResumed += Function<&PerformanceManager::OnApplicationResumed>();
        subscribed = true;
    }
}

void PerformanceManager::StartAnalysis() {
    if (analysed_) return;
    analysed_ = true;
    Reset();
    SetPhase(Phase::Picking);
}

void PerformanceManager::StopAnalysis() {
    // Marking the analysis as done also turns a later StartAnalysis into a no-op.
    analysed_ = true;
    SetPhase(Phase::Off);
}

void PerformanceManager::SetPhase(Phase phase) {
    phase_ = phase;
    // The picking second must see what the machine manages, not the display rate.
    engine::FramePacing::unpaced = phase == Phase::Picking;
}

void PerformanceManager::Reset() {
    counterFrames_ = 0;
    counterTimes_ = 0;
    skipped_ = 0;
}

void PerformanceManager::Apply(int index) {
    int last = std::max(0, static_cast<int>(assets_.size()) - 1);
    // Out-of-range indices are clamped, so with two presets the default 2 becomes 1. With no
    // presets the index is 0 and the quality stays untouched, yet the event still fires.
    currentPipeline_ = std::clamp(index, 0, last);
    if (!assets_.empty()) engine::RenderQuality::Current() = assets_[static_cast<size_t>(currentPipeline_)].quality;
    Events::PipelineChanged.Call(currentPipeline_);
}

void PerformanceManager::ChangePipeline(int index) { Apply(index); }

int PerformanceManager::FindPipeline(const std::string& name) {
    for (size_t i = 0; i < assets_.size(); ++i) {
        const std::string& n = assets_[i].name;
        size_t dot = n.find('.');
        // For "2.medium" the dot is at 1 and the comparison starts at 2, so "medium" matches. Only
        // the first dot counts.
        if (n == name || (dot != std::string::npos && n.compare(dot + 1, std::string::npos, name) == 0))
            return static_cast<int>(i);
    }
    return -1;
}

int PerformanceManager::PickPipeline(double fps) {
    if (assets_.empty()) return 0;
    double cost = assets_[static_cast<size_t>(currentPipeline_)].frameCost;
    // Scales the measured rate by relative cost. At 90 fps on a preset of cost 1.0, one of cost
    // 1.5 is expected to give 60 and is passed over, while one of cost 1.2 gives 75 and is taken.
    // The first match wins because better presets come first.
    for (size_t i = 0; i < assets_.size(); ++i)
        if (fps * cost / double(assets_[i].frameCost) >= double(pickFps)) return static_cast<int>(i);
    // Nothing holds the rate: the cheapest preset.
    int cheapest = 0;
    for (size_t i = 1; i < assets_.size(); ++i)
        if (assets_[i].frameCost < assets_[static_cast<size_t>(cheapest)].frameCost) cheapest = static_cast<int>(i);
    return cheapest;
}

void PerformanceManager::Save() {
    StorageManager::SetInt(currentPipelineKey, currentPipeline_);
    StorageManager::Save();
}

void PerformanceManager::OnUpdate() {
    if (Windowed()) CountFrame(engine::Time::unscaledDeltaTime());
}

void PerformanceManager::CountFrame(float seconds) {
    if (phase_ == Phase::Off) return;
    // Long frames are dropped only while picking; a watching window counts them.
    if (phase_ == Phase::Picking && (skipped_ < pickSkipFrames || seconds > hitchSeconds)) {
        ++skipped_;
        return;
    }
    counterTimes_ += seconds;
    ++counterFrames_;
    // Picking closes on elapsed time, watching on a number of frames.
    if (phase_ == Phase::Picking ? counterTimes_ >= pickSeconds : counterFrames_ >= frames) Measure();
}

void PerformanceManager::Measure() {
    double fps = counterTimes_ > 0 ? double(counterFrames_) / double(counterTimes_) : 0.0;
    int before = currentPipeline_;
    int next = before;
    if (phase_ == Phase::Picking) {
        // The estimate relies on currentPipeline_ still being the preset that was measured, so it
        // comes before Apply.
        next = PickPipeline(fps);
        SetPhase(Phase::Watching);
    } else if (fps < framesFailed) {
        // 300 frames in 6.25 s is 48 fps and steps down; in 6 s it is exactly 50 and stays. Past
        // the last preset, Apply clamps the index back and the check below then skips the save.
        next = before + 1;
    }
    Reset();
    if (next == before) return;
    Apply(next);
    // Saved only when it changed: each save is a file write with two fsyncs.
    if (currentPipeline_ != before) Save();
}

// Starts a fresh window, so frames from before the break are not averaged with those after it;
// while picking, the initial skip starts over too.
void PerformanceManager::OnApplicationResumed() { Reset(); }

}  // namespace vantor::framework
