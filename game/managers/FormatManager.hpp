#pragma once
// Short number texts (1,234 -> "1.2K", never rounded up) and English ordinal suffixes.
#include <string>

namespace vantor::application::managers {

class FormatManager {
public:
    static std::string ShortenNumber(int num);
    // "st", "nd", "rd" or "th", without the number.
    static std::string Position(int value);
};

}  // namespace vantor::application::managers
