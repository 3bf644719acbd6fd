/*
 * Raises the three reset events as plain consecutive calls.
 */
#include "framework/events/Events.hpp"

namespace vantor::framework {

void Events::RequestReset() {
    PreReset.Call();
    Reset.Call();
    PostReset.Call();
}

}  // namespace vantor::framework
