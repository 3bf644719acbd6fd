/*
 * Owns the track and scenery controllers and passes the reset and update events on to them. A
 * reset clears and rebuilds the course, while an update in a racing state generates and clears
 * once per frame. The function hooks let other code supply racer positions and ring rules without
 * this class knowing about them; each has a fallback when it is not set.
 */
#include "game/managers/GenerationManager.hpp"

#include "game/Events.hpp"
#include "game/generation/BlocksController.hpp"
#include "game/generation/EnvironmentController.hpp"
#include "game/managers/SettingsManager.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::managers {

namespace {
// The first list owns the controllers; the second holds the same ones as plain pointers, in the
// order they are run.
std::vector<std::unique_ptr<generation::Controller>> g_owned;
std::vector<generation::Controller*> g_controllers;
}  // namespace

void GenerationManager::Initialise() {
    g_owned.clear();
    g_controllers.clear();
    auto blocks = std::make_unique<generation::BlocksController>();
    auto environment = std::make_unique<generation::EnvironmentController>();
    // The plain pointers have to be taken before the unique_ptrs are moved into g_owned.
    blocksController = blocks.get();
    environmentController = environment.get();
    g_controllers = {blocksController, environmentController};
    g_owned.push_back(std::move(blocks));
    g_owned.push_back(std::move(environment));
    Events::Reset += framework::Function<&GenerationManager::OnReset>();
    Events::Update += framework::Function<&GenerationManager::OnUpdate>();
}

const std::vector<generation::Controller*>& GenerationManager::controllers() { return g_controllers; }

// Zero is returned both when no hook is set and when the hook has no racer to report.
float GenerationManager::LeaderZ() {
    if (leaderPositionZ)
        if (auto z = leaderPositionZ()) return *z;
    return 0.0f;
}

float GenerationManager::LastZ() {
    if (lastPositionZ)
        if (auto z = lastPositionZ()) return *z;
    return 0.0f;
}

bool GenerationManager::IsRingSpawnAllowed(int blockIndex) {
    // A hook replaces the settings rule entirely. Under that rule, a spacing of 3 and an offset of
    // 4 allow blocks 6, 9, 12 and so on. The test for a positive spacing comes first because it
    // also guards the modulo against zero.
    if (ringSpawnAllowed) return ringSpawnAllowed(blockIndex);
    const auto& s = SettingsManager::application();
    int spacing = s.blocksNumberWhereRingSpawned;
    return spacing > 0 && blockIndex % spacing == 0 && blockIndex > s.ringStartSpawnOffset;
}

void GenerationManager::SetRingsInLevel(int rings) {
    if (ringsInLevelChanged) ringsInLevelChanged(rings);
}

void GenerationManager::ResetCourse() {
    // Each phase finishes for both controllers before the next begins, so neither generates while
    // the other still holds the old course.
    for (auto* c : g_controllers) c->Reset();
    for (auto* c : g_controllers) c->Generate();
    for (auto* c : g_controllers) c->Clear();
}

void GenerationManager::GenerateAndClear() {
    for (auto* c : g_controllers) c->Generate();
    for (auto* c : g_controllers) c->Clear();
}

size_t GenerationManager::LiveElementsCount() {
    size_t n = 0;
    for (auto* c : g_controllers) n += c->LiveElementsCount();
    return n;
}

void GenerationManager::OnReset() { ResetCourse(); }

void GenerationManager::OnUpdate() {
    using S = StatesManager::State;
    S s = StatesManager::currentState;
    // In other states the course stays as the last reset or race frame left it.
    if (s == S::Game || s == S::PreFinish || s == S::Finish) GenerateAndClear();
}

}  // namespace vantor::application::managers
