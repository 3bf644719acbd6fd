#pragma once
// A state of an entity state machine: a plain object the machine owns, one instance
// per state class, reused across switches (its fields persist unless OnEnter resets
// them). Every hook is empty here, so a state overrides only what it needs.
#include <cstdint>

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace vantor::application::entities {

class StateMachine;

class State {
public:
    virtual ~State() = default;

    virtual void OnEnter(State* /*previous*/) {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnExit(State* /*next*/) {}
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnInteraction(engine::Collider* /*subject*/, bool /*isStick*/, const engine::Collision* /*contact*/) {}

    // Which of the racer's states this is, for code that asks what a racer is doing:
    // the racer's states answer (the player's and the bots' inherit the answer), the
    // states of other machines are None.
    enum class Racer : uint8_t { None,
                                 Idle,
                                 Run,
                                 Vault,
                                 Fall,
                                 Slide,
                                 Dead,
                                 Finished };
    virtual Racer racerState() const { return Racer::None; }
    static bool Is(const State* s, Racer r) { return s && s->racerState() == r; }

    // Asks the machine to switch; T is looked up by its short name, so a request for a
    // base racer state reaches the player's or the bot's own state of that name.
    template <typename T>
    void GoTo();

protected:
    // The machine, typed at the level of the asking state: a racer state reads
    // host<Character>(), a player state host<Player>(); both see the same object.
    template <typename M>
    M& host() const {
        return static_cast<M&>(*host_);
    }

private:
    friend class StateMachine;
    StateMachine* host_ = nullptr;
};

}  // namespace vantor::application::entities
