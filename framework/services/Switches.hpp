#pragma once
// The player's sound, music and vibration switches: persisted, announced as events, and
// the gate every play or vibrate request passes. Sound and Music also start sounds on
// pooled audio nodes; both are one mechanism, AudioSwitch, told apart by their key, their
// events and the pools they play on.
#include <functional>

#include "framework/entities/AudioNode.hpp"

namespace vantor::framework::services {

enum class SoundState { Enabled = 0,
                        Disabled = 1 };
enum class MusicState { Enabled = 0,
                        Disabled = 1,
                        Paused = 2 };

// What Sound and Music share: the stored on/off state and the gated play. `Derived`
// names its `storageKey` and gives `Announce(State)` (the enabled or disabled event)
// and `PlayNode(...)` (the pool to take a node from).
template <typename Derived, typename StateT>
class AudioSwitch {
public:
    using State = StateT;

    static State state() { return state_; }
    // Sets the state only: nothing is saved or announced.
    static void SetState(State s) { state_ = s; }
    static void Enable() { Set(State::Enabled); }
    static void Disable() { Set(State::Disabled); }
    static void SaveState();

    // Nothing (null) while the switch is not Enabled.
    static AudioNode* Play(const Reference& reference, float pitch, float volume, bool loop) {
        return state_ == State::Enabled ? Derived::PlayNode(reference, pitch, volume, loop) : nullptr;
    }
    static AudioNode* Play(const Reference& r, float pitch) { return Play(r, pitch, r.GetTargetVolume(), false); }
    static AudioNode* Play(const Reference& r, bool loop = false) { return Play(r, r.GetTargetPitch(), r.GetTargetVolume(), loop); }

protected:
    // The stored state, or the framework settings' default when nothing is stored; a
    // value that is no state of this switch reads as the default.
    static void Load(bool enabledByDefault);
    static void Set(State s) {
        state_ = s;
        SaveState();
        Derived::Announce(s);
    }
    static inline State state_ = State::Enabled;
};

class Sound : public AudioSwitch<Sound, SoundState> {
public:
    static constexpr const char* storageKey = "states.sound";

    static void Initialise();
    // Stops every playing plain and spatial sound node.
    static void Stop();
    static State ChangeState(State s);
    static State ToggleState();

private:
    friend class AudioSwitch<Sound, SoundState>;
    static void Announce(State s);
    static AudioNode* PlayNode(const Reference& r, float pitch, float volume, bool loop);
    static void OnApplicationLoaded();
};

class Music : public AudioSwitch<Music, MusicState> {
public:
    static constexpr const char* storageKey = "states.music";
    static inline std::function<bool()> isAvailable = [] { return true; };

    static void Initialise();
    // Not saved: a stored Paused never occurs.
    static void Pause();
    static void Resume();
    // Stops every music node; the state is unchanged.
    static void Stop();
    static bool IsAvailable() { return isAvailable ? isAvailable() : true; }
    static State ChangeState(State s);
    static State ToggleState();

private:
    friend class AudioSwitch<Music, MusicState>;
    static void Announce(State s);
    static AudioNode* PlayNode(const Reference& r, float pitch, float volume, bool loop);
    static void OnApplicationLoaded();
};

class Vibration {
public:
    enum class State { Enabled = 0,
                       Disabled = 1 };
    enum class Style { Light = 0,
                       Medium = 1,
                       Heavy = 2 };
    static constexpr const char* storageKey = "states.vibration";
    static inline std::function<bool()> isAvailable = [] { return false; };
    static inline std::function<void(Style)> vibrate;

    static void Initialise();
    static State state() { return state_; }
    static void Vibrate(Style style);
    static bool IsAvailable() { return isAvailable ? isAvailable() : false; }
    static State ChangeState(State s);
    static State ToggleState();
    static void SaveState();

private:
    static void OnApplicationLoaded();
    static void Changed();
    static inline State state_ = State::Enabled;
};

// Announces the switches at start and pauses the music while the game is away.
class AudioManager {
public:
    static void Initialise();

private:
    static void OnApplicationStarted();
    static void OnApplicationPaused(bool flag);
    static void OnApplicationResumed();
};

}  // namespace vantor::framework::services
