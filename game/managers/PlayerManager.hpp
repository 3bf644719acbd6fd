#pragma once
// Places a fresh player's racer in its lane at every level reset.
namespace vantor::application::entities {
class Character;
}

namespace vantor::application::managers {

class PlayerManager {
public:
    // The player's lane: the rightmost of the four (x = 4.5).
    static constexpr int playerLane = 3;

    static void Initialise();
    static void OnReset();
    static entities::Character* GetCurrentPlayer() { return currentPlayer; }

    static inline entities::Character* currentPlayer = nullptr;
};

}  // namespace vantor::application::managers
