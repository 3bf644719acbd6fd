#pragma once
// Puts the bots on the start line at every level: three racers in lanes 0 to 2 (the
// player has lane 3), each with a colour and a name dealt from shuffled copies of the
// settings' lists, waiting in Idle until the race starts.
#include <string>
#include <vector>

#include "engine/math/Math.hpp"

namespace vantor::application::entities {
class Bot;
}

namespace vantor::application::managers {

class BotsManager {
public:
    // The race has three bots; the benchmark raises it to load the race.
    static inline int botCount = 3;
    // The bots of the current level, in lane order.
    static inline std::vector<entities::Bot*> bots;

    static void Initialise();
    static void OnPostReset();

    // Where bot i starts: its lane, and for crowds beyond the three lanes rows behind.
    static engine::Vector3 StartPosition(int i);
    // The colours and names of one deal (shuffled copies of the settings' lists).
    static void Deal(std::vector<engine::Color>& colors, std::vector<std::string>& names);
};

}  // namespace vantor::application::managers
