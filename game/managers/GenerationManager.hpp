#pragma once
// Runs the two course controllers: the track from the level's run-time blocks and the
// scenery from the location's decoration blocks. A reset rebuilds the start of the
// course around z = 0; during the race (Game, PreFinish, Finish) the course extends
// ahead of the leading racer and is cleaned behind the last one.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantor::application::generation {
class Controller;
class BlocksController;
class EnvironmentController;
}  // namespace vantor::application::generation

namespace vantor::application::managers {

class GenerationManager {
public:
    static inline generation::BlocksController* blocksController = nullptr;
    static inline generation::EnvironmentController* environmentController = nullptr;

    // Filled by the racers: the z of the leading and of the last racer (none: 0).
    static inline std::function<std::optional<float>()> leaderPositionZ;
    static inline std::function<std::optional<float>()> lastPositionZ;
    // Filled by the rings (a later step): whether a block index may carry rings, and
    // the rings a level holds. Until then the authored rule of the settings applies.
    static inline std::function<bool(int)> ringSpawnAllowed;
    static inline std::function<void(int)> ringsInLevelChanged;

    static void Initialise();
    static const std::vector<generation::Controller*>& controllers();

    static float LeaderZ();
    static float LastZ();
    static bool IsRingSpawnAllowed(int blockIndex);
    static void SetRingsInLevel(int rings);

    // The reset's work and a race frame's work, callable from tests.
    static void ResetCourse();
    static void GenerateAndClear();
    // Course elements placed and not yet cleared, over both controllers.
    static size_t LiveElementsCount();

private:
    static void OnReset();
    static void OnUpdate();
};

}  // namespace vantor::application::managers
