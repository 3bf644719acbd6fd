/*
 * Ties vibration pulses to game events once at start-up; from then on the events drive everything.
 * Each subscription picks a strength and lists the event's argument types, and the shared Vibrate
 * template drops the arguments.
 */
#include "game/managers/VibrationManager.hpp"

#include "game/Events.hpp"

namespace vantor::application::managers {

void VibrationManager::Initialise() {
    using framework::Function;
    using generation::ObstacleBase;
    Events::VibrationEnabled += Function<&Vibrate<Style::Heavy>>();
    // Contact with the course and the big moments of the screens: medium.
    Events::PlayerJumped += Function<&Vibrate<Style::Medium>>();
    Events::PlayerLanded += Function<&Vibrate<Style::Medium>>();
    // The event passes the obstacle, so its type is named to give the handler a matching
    // signature.
    Events::PlayerCollidedObstacle += Function<&Vibrate<Style::Medium, ObstacleBase*>>();
    Events::PlayerStickCollidedObstacle += Function<&Vibrate<Style::Medium, ObstacleBase*>>();
    Events::KeyFlewToPlayer += Function<&Vibrate<Style::Medium>>();
    Events::ButtonClicked += Function<&Vibrate<Style::Medium>>();
    Events::CoinToCounterFinish += Function<&Vibrate<Style::Medium>>();
    // This event carries a float, which is ignored: each step gives the same medium pulse whatever
    // its value.
    Events::StoreItemRandomStep += Function<&Vibrate<Style::Medium, float>>();
    // Small things that come often: light.
    Events::PlayerCoinCollected += Function<&Vibrate<Style::Light>>();
    Events::RingCollected += Function<&Vibrate<Style::Light>>();
    Events::FinishCoinPulsed += Function<&Vibrate<Style::Light>>();
    Events::StoreButtonPulsed += Function<&Vibrate<Style::Light>>();
}

}  // namespace vantor::application::managers
