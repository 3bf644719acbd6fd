/*
 * Builds short texts from integers, using whole-number arithmetic to choose the digits.
 */
#include "game/managers/FormatManager.hpp"

#include <sstream>

namespace vantor::application::managers {

namespace {
// The general format: "1.2", "1", "999.9".
std::string General(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

std::string FormatManager::ShortenNumber(int num) {
    // The integer division drops digits before the float is made: 1999 gives 19 and then "1.9K",
    // and 999999 gives "999.9K".
    if (num >= 1000000) return General(static_cast<float>(num / 100000) / 10.0f) + "M";
    if (num >= 1000) return General(static_cast<float>(num / 100) / 10.0f) + "K";
    return std::to_string(num);
}

std::string FormatManager::Position(int value) {
    // A tens digit of 1 takes "th" whatever follows, as in 11, 12, 13 and 112.
    if ((value / 10) % 10 == 1) return "th";
    switch (value % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

}  // namespace vantor::application::managers
