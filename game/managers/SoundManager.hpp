#pragma once
// The one place that decides which sound plays for which game event. Every sound goes
// through the Sound switch, so nothing plays (and nothing is attached, pitched or
// recorded) while sound is off. Besides one-shots it keeps the looping sounds under
// control: the player's footsteps, and one loop per saw, tesla, laser and helicopter,
// each stopped when its obstacle goes back to its pool or the race ends.
#include <string_view>
#include <vector>

#include "engine/core/Fields.hpp"
#include "framework/entities/AudioNode.hpp"

namespace vantor::framework {
class Node;
}

namespace vantor::application {
namespace entities {
class Character;
}
namespace generation {
class ObstacleBase;
}
namespace settings {
class Sound;
}

namespace managers {

class ItemCell;

class SoundManager {
public:
    // A racer sound in the player's and the bots' versions.
    struct CharacterReference : engine::Fields {
        std::vector<framework::Reference> player;
        std::vector<framework::Reference> bot;

        // A random element of `player` for the player's racer or of `bot` for a bot;
        // an empty reference (which plays nothing) when that list is empty or the racer
        // is neither.
        const framework::Reference& GetRandomReference(const entities::Character* character) const;
        void VisitFields(engine::FieldVisitor& v) override;
    };

    static constexpr std::string_view gameplayVolumeKey = "volumeGameFX";
    // Names of the named tweens: the gameplay fade, a loop's volume fade.
    static constexpr std::string_view gameplayVolumeTweenName = "sound.gameplayVolume";
    static constexpr std::string_view loopFadeTweenName = "sound.loopFade";

    static settings::Sound& settings();

    // Resolves every clip of the settings asset (a missing one fails here, naming it),
    // exposes "volumeGameFX" on the mixer of `audioMixerGroup` and subscribes.
    static void Initialise();

    // The playing footstep loop, or null.
    static framework::AudioNode* footstepTexture() { return footstep_; }
    // Loops playing on saws, and on the other looping obstacles (tesla, laser,
    // helicopter), by the obstacle's node.
    struct Loop {
        framework::Node* owner;
        framework::AudioNode* sound;
    };
    static const std::vector<Loop>& sawTextures() { return saws_; }
    static const std::vector<Loop>& obstacleTextures() { return obstacleLoops_; }

    // Sets "volumeGameFX" to `value` over `duration` seconds (at once for 0).
    static void FadeGameplayVolume(float value, float duration);

private:
    static void OnApplicationStarted();
    static void OnStateChanged();
    static void OnFinishState();
    static void OnGameState();
    static void OnSoundDisabled();
    static void OnLevelFinished(int level);
    static void OnStoreItemSelected(ItemCell* item);

    static void OnCharacterCollidedObstacle(entities::Character* racer, generation::ObstacleBase* obstacle);
    static void OnCharacterStickCollidedObstacle(entities::Character* racer, generation::ObstacleBase* obstacle);

    static void OnTeslaCreated(framework::Node* node);
    static void OnLaserCreated(framework::Node* node);
    static void OnHelicopterFlightStarted(float value, framework::Node* node);
    static void OnSawShown(framework::Node* node, float time);
    static void OnSawHidden(framework::Node* node, float time);
    static void OnSawDestroyed(framework::Node* node);

    static void OnPlayerPerfectSeriesChanged(int perfectStreak);
    static void OnPlayerRunStateStarted();
    static void OnPlayerRunStateFinished();
    static void OnGameSpeedChanged(float speed);
    static void OnCharacterRewardIncrementAnimation(float value);
    static void OnCharacterRewardDecreaseCoins(float value);
    static void OnLuckyBoxProgressChanged(float value);
    static void OnStoreItemRandomStep(float percentPassed);

    static void StopFootsteps();
    static void StopLoops(std::vector<Loop>& loops);

    static inline framework::AudioNode* footstep_ = nullptr;
    static inline std::vector<Loop> saws_;
    static inline std::vector<Loop> obstacleLoops_;
};

}  // namespace managers
}  // namespace vantor::application
