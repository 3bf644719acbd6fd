#pragma once
// What is left where a racer is killed by a hazard: sparks over a tesla's victim, a burst
// of cubes in place of one cut down by a blade or a laser, and for every such death a
// gravestone that drops onto the ground. Each comes from its pool at the racer's world
// position and goes back by itself. A fall into a gap leaves nothing: the racer stays
// visible and keeps falling until it is put back on the course.
namespace vantor::application::entities {

class Character;

class DeathEffects {
public:
    static void Initialise();
    static void Shutdown();

    static void OnCharacterDiedFromTesla(Character* racer);
    static void OnCharacterDiedFromWeapon(Character* racer);
    static void OnCharacterDiedFromLaser(Character* racer);
};

}  // namespace vantor::application::entities
