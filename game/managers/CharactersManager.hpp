#pragma once
// Every racer of the level in race order (index 0 leads): places for the HUD, the
// labels, the finish screen and the level's success test, and the leader's crown.
// The order is refreshed every frame only while the race runs, so it freezes the
// moment the player crosses the line and becomes the finishing order.
#include <functional>
#include <utility>
#include <vector>

#include "engine/math/Math.hpp"

namespace vantor::application::entities {
class Character;
}

namespace vantor::application::managers {

class CharactersManager {
public:
    using Character = entities::Character;
    // A racer must lead its neighbour by more than this to pass it, so two racers side
    // by side do not swap back and forth every frame.
    static constexpr float overtakeMargin = 0.5f;

    static inline std::vector<Character*> characters;
    // The player's racer (the player manager installs itself here).
    static inline std::function<Character*()> playerProvider;

    static void Initialise();
    static void Reset();

    static engine::Vector3 GetCharacterStartPos(int i) { return {3.0f * static_cast<float>(i) - 4.5f, 0.0f, 0.0f}; }
    // 1-based place; 0 when the racer is not in the race.
    static int GetCharacterPosition(const Character* c);
    static int GetPlayerPosition() { return GetCharacterPosition(GetPlayer()); }
    static Character* GetPlayer() { return playerProvider ? playerProvider() : nullptr; }
    static float GetCharacterProgress(const Character& c);
    static const std::vector<Character*>& GetAllCharacters() { return characters; }
    static Character* GetFirstCharacter() { return characters.empty() ? nullptr : characters.front(); }
    static Character* GetLastCharacter() { return characters.empty() ? nullptr : characters.back(); }

    // One pass of the race order, walking from the last racer towards the first: a
    // racer more than the margin ahead of the one in front swaps with it, so an
    // overtaker climbs past everyone it leads in one pass. A swap at the top hands the
    // crown over (oldLeader, newLeader) and ends the pass. Returns whether the lead
    // changed.
    template <typename T, typename GetZ, typename OnLeaderChanged>
    static bool OrderPass(std::vector<T*>& racers, GetZ&& z, OnLeaderChanged&& leaderChanged) {
        for (size_t a = racers.size(); a >= 2; --a) {
            if (z(*racers[a - 1]) - z(*racers[a - 2]) > overtakeMargin) {
                std::swap(racers[a - 1], racers[a - 2]);
                if (a == 2) {
                    leaderChanged(*racers[1], *racers[0]);
                    return true;
                }
            }
        }
        return false;
    }

    static void OnUpdate();

private:
    static void OnReset();
    static void OnCharacterCreated(Character* c);
    static void OnCharacterDestroyed(Character* c);
};

}  // namespace vantor::application::managers
