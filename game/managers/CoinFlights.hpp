#pragma once
// Asks the coin counter to fly a coin from `start` and run `onArrival` when it lands.
// With no counter on screen to fly to, the arrival runs at once: a payment never hangs
// on a missing effect.
#include <functional>

#include "game/Events.hpp"

namespace vantor::application::managers {

struct CoinFlights {
    static void Request(framework::Node* start, const std::function<void()>& onArrival) {
        if (Events::CoinsParticleNodeRequest.SubscriberCount() == 0) {
            if (onArrival) onArrival();
            return;
        }
        Events::CoinsParticleNodeRequest.Call(start, onArrival);
    }
};

}  // namespace vantor::application::managers
