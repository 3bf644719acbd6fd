#include "framework/services/Slot.hpp"

#include "engine/core/Log.hpp"

namespace vantor::framework::detail {

// Logs that a service call found nothing plugged in; an empty slot reports once until cleared.
void ReportEmptySlot(const char* slotName) {
    engine::Log::Info(std::string("Service '") + slotName + "' has no dependency on this platform; using its default.");
}

}  // namespace vantor::framework::detail
