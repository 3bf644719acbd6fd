#pragma once
// A message box with a title, a message and one button to close it.
#include <string>

#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Alert {
public:
    static inline Slot<void(const std::string&, const std::string&)> show{"Alert.show"};
    static void Show(const std::string& title, const std::string& message) { show(title, message); }
};

}  // namespace vantor::framework::services
