/*
 * Leaves effects where a racer died, driven by three death events. Initialise subscribes the
 * handlers and Shutdown removes them, so the two calls belong in pairs: a second Initialise
 * without a Shutdown could make one death drop its effects twice. The handlers ignore a null racer
 * and otherwise place pooled elements through Drop.
 */
#include "game/entities/effects/DeathEffects.hpp"

#include "framework/managers/PoolsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/Character.hpp"
#include "game/entities/effects/CharacterCubes.hpp"
#include "game/entities/effects/Gravestone.hpp"
#include "game/entities/effects/PoolableParticle.hpp"

namespace vantor::application::entities {

namespace {

// Placed before it is handed out, so its start (the gravestone's ground probe) sees
// where it is.
template <typename T>
void Drop(const engine::Vector3& at) {
    framework::PoolsManager::CreateElement<T>([&at](T& e) { e.transform().SetPosition(at); });
}

// Does not check for null; the handlers do so before they call it.
engine::Vector3 Where(const Character* racer) { return racer->transform().position(); }

}  // namespace

void DeathEffects::Initialise() {
    Events::CharacterDiedFromTesla += framework::Function<&DeathEffects::OnCharacterDiedFromTesla>();
    Events::CharacterDiedFromWeapon += framework::Function<&DeathEffects::OnCharacterDiedFromWeapon>();
    Events::CharacterDiedFromLaser += framework::Function<&DeathEffects::OnCharacterDiedFromLaser>();
}

void DeathEffects::Shutdown() {
    Events::CharacterDiedFromTesla -= framework::Function<&DeathEffects::OnCharacterDiedFromTesla>();
    Events::CharacterDiedFromWeapon -= framework::Function<&DeathEffects::OnCharacterDiedFromWeapon>();
    Events::CharacterDiedFromLaser -= framework::Function<&DeathEffects::OnCharacterDiedFromLaser>();
}

void DeathEffects::OnCharacterDiedFromTesla(Character* racer) {
    if (!racer) return;
    // Raised one unit above the racer's position, while the gravestone is dropped at the position
    // itself.
    Drop<TeslaHitParticle>(Where(racer) + engine::Vector3(0.0f, 1.0f, 0.0f));
    Drop<Gravestone>(Where(racer));
}

// The racer's position is read at the time of the event, so its transform must still be valid
// then.
void DeathEffects::OnCharacterDiedFromWeapon(Character* racer) {
    if (!racer) return;
    Drop<CharacterCubes>(Where(racer));
    Drop<Gravestone>(Where(racer));
}

void DeathEffects::OnCharacterDiedFromLaser(Character* racer) {
    if (!racer) return;
    Drop<CharacterCubes>(Where(racer));
    Drop<Gravestone>(Where(racer));
}

}  // namespace vantor::application::entities
