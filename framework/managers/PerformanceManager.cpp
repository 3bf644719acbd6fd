#include "framework/managers/PerformanceManager.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/io/Resources.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/StorageManager.hpp"

namespace vantor::framework {
namespace {

struct QualityFields : engine::Fields {
    engine::RenderQuality& q;
    explicit QualityFields(engine::RenderQuality& quality) : q(quality) {}
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("resolutionScale", q.resolutionScale);
        v.Field("shadows", q.shadows);
        v.Field("shadowResolution", q.shadowResolution);
        v.Field("particleDensity", q.particleDensity);
        v.Field("postEffect", q.postEffect);
    }
};

}  // namespace

void PerformanceManager::Initialise() {
    allowPipelineUpgrade_ = true;
    isRunning_ = true;
    assets_.clear();
    for (auto& entry : engine::Resources::List(pipelinesFolderName, ".yaml")) {
        Pipeline p;
        p.name = entry.name;
        auto doc = engine::Resources::LoadYaml(pipelinesFolderName, entry.name);
        QualityFields fields(p.quality);
        engine::FieldReader::Read(doc.root(), fields);
        assets_.push_back(std::move(p));
    }
    Reset();
    counterSucceed_ = 0;
    ChangePipeline(StorageManager::GetInt(currentPipelineKey, 2, 0, std::max(0, static_cast<int>(assets_.size()) - 1)));
    static bool subscribed = false;
    if (!subscribed) {
        Events::Update += Function<&PerformanceManager::OnUpdate>();
        Events::ApplicationResumed += Function<&PerformanceManager::OnApplicationResumed>();
        subscribed = true;
    }
}

void PerformanceManager::StartAnalysis() {
    Reset();
    isRunning_ = true;
}

void PerformanceManager::Reset() {
    counterFrames_ = 0;
    counterSucceed_ = 0;
    counterTimes_ = 0;
}

void PerformanceManager::ChangePipeline(int index) {
    int last = std::max(0, static_cast<int>(assets_.size()) - 1);
    currentPipeline_ = std::clamp(index, 0, last);
    if (!assets_.empty()) engine::RenderQuality::Current() = assets_[static_cast<size_t>(currentPipeline_)].quality;
    Events::PipelineChanged.Call(currentPipeline_);
}

int PerformanceManager::FindPipeline(const std::string& name) {
    for (size_t i = 0; i < assets_.size(); ++i) {
        const std::string& n = assets_[i].name;
        size_t dot = n.find('.');
        if (n == name || (dot != std::string::npos && n.compare(dot + 1, std::string::npos, name) == 0))
            return static_cast<int>(i);
    }
    return -1;
}

void PerformanceManager::Save() {
    StorageManager::SetInt(currentPipelineKey, currentPipeline_);
    StorageManager::Save();
}

void PerformanceManager::OnUpdate() { CountFrame(engine::Time::unscaledDeltaTime()); }

void PerformanceManager::CountFrame(float seconds) {
    if (!isRunning_) return;
    counterTimes_ += seconds;
    if (++counterFrames_ >= frames) Measure();
}

void PerformanceManager::Measure() {
    double fps = counterTimes_ > 0 ? 1.0 / (double(counterTimes_) / double(counterFrames_)) : 0.0;
    counterFrames_ = 0;
    counterTimes_ = 0;
    if (fps < framesFailed) {
        allowPipelineUpgrade_ = false;
        counterSucceed_ = 0;
        ChangePipeline(currentPipeline_ + 1);
        Save();
    }
    if (fps > framesSucceed && allowPipelineUpgrade_) {
        int before = counterSucceed_++;
        if (before > succeedCount) {
            counterSucceed_ = 0;
            ChangePipeline(currentPipeline_ - 1);
            Save();
        }
    }
}

void PerformanceManager::OnApplicationResumed() {
    counterFrames_ = 0;
    counterTimes_ = 0;
}

}  // namespace vantor::framework
