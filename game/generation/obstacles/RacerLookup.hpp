#pragma once
// game/generation/obstacles: the hazards of the course and their shared contact rules.
// Course elements meet racers through this one seam: which racer a touching collider
// belongs to (its body, or a live pole among its parents) and whether it is the
// player's. The racer code fills the answers in at start-up; until then nothing is a
// racer and obstacles stay silent, which keeps every element testable on its own.
#include <functional>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace vantor::application::entities {
class Character;
}

namespace vantor::application::generation {

struct RacerLookup {
    using Character = entities::Character;
    // A racer whose body is this very object (not a parent).
    static inline std::function<Character*(engine::GameObject&)> racerOn;
    // The racer of a pole among the object's parents, when the pole holds a racer and
    // is not in its vault animation; null otherwise.
    static inline std::function<Character*(engine::GameObject&)> livePoleRacerOf;
    static inline std::function<bool(const Character*)> isPlayer;
    static inline std::function<engine::Transform*(const Character*)> transformOf;
    // The player's racer, when there is one on the course.
    static inline std::function<Character*()> player;

    static Character* RacerOn(engine::GameObject& go) { return racerOn ? racerOn(go) : nullptr; }
    static Character* LivePoleRacerOf(engine::GameObject& go) { return livePoleRacerOf ? livePoleRacerOf(go) : nullptr; }
    static bool IsPlayer(const Character* c) { return c && isPlayer && isPlayer(c); }
    static engine::Transform* TransformOf(const Character* c) { return c && transformOf ? transformOf(c) : nullptr; }
    static Character* Player() { return player ? player() : nullptr; }
    // The player's body on this object, or null.
    static Character* PlayerOn(engine::GameObject& go) {
        Character* c = RacerOn(go);
        return IsPlayer(c) ? c : nullptr;
    }
    static void Clear() {
        racerOn = nullptr;
        livePoleRacerOf = nullptr;
        isPlayer = nullptr;
        transformOf = nullptr;
        player = nullptr;
    }
};

}  // namespace vantor::application::generation
