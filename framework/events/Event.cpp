/*
 * Keeps the list of events in a function-local static, so it exists before the first event
 * constructor registers.
 */
#include "framework/events/Event.hpp"

namespace vantor::framework {

static std::vector<IEvent*>& Registry() {
    static std::vector<IEvent*> all;
    return all;
}

const std::vector<IEvent*>& AllEvents() { return Registry(); }
void RegisterEvent(IEvent& e) { Registry().push_back(&e); }

}  // namespace vantor::framework
