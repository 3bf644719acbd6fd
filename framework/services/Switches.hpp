#pragma once
// The player's sound, music and vibration switches: persisted, announced as events, and
// the gate every play or vibrate request passes. Sound and Music also start sounds on
// pooled audio nodes.
#include <functional>

#include "framework/entities/AudioNode.hpp"

namespace vantor::framework::services {

class Sound {
public:
    enum class State { Enabled = 0, Disabled = 1 };
    static constexpr const char* storageKey = "states.sound";

    static void Initialise();
    static State state() { return state_; }
    static void Enable();
    static void Disable();
    static void Stop();
    static AudioNode* Play(const Reference& reference, float pitch, float volume, bool loop);
    static AudioNode* Play(const Reference& r, float pitch) { return Play(r, pitch, r.GetTargetVolume(), false); }
    static AudioNode* Play(const Reference& r, bool loop = false) { return Play(r, r.GetTargetPitch(), r.GetTargetVolume(), loop); }
    static void SetState(State s) { state_ = s; }
    static State ChangeState(State s);
    static State ToggleState();
    static void SaveState();

private:
    static void OnApplicationLoaded();
    static inline State state_ = State::Enabled;
};

class Music {
public:
    enum class State { Enabled = 0, Disabled = 1, Paused = 2 };
    static constexpr const char* storageKey = "states.music";
    static inline std::function<bool()> isAvailable = [] { return true; };

    static void Initialise();
    static State state() { return state_; }
    static void Enable();
    static void Disable();
    static void Pause();
    static void Resume();
    static void Stop();
    static AudioNode* Play(const Reference& reference, float pitch, float volume, bool loop);
    static AudioNode* Play(const Reference& r, float pitch) { return Play(r, pitch, r.GetTargetVolume(), false); }
    static AudioNode* Play(const Reference& r, bool loop = false) { return Play(r, r.GetTargetPitch(), r.GetTargetVolume(), loop); }
    static bool IsAvailable() { return isAvailable ? isAvailable() : true; }
    static void SetState(State s) { state_ = s; }
    static State ChangeState(State s);
    static State ToggleState();
    static void SaveState();

private:
    static void OnApplicationLoaded();
    static inline State state_ = State::Enabled;
};

class Vibration {
public:
    enum class State { Enabled = 0, Disabled = 1 };
    enum class Style { Light = 0, Medium = 1, Heavy = 2 };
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
    static inline State state_ = State::Disabled;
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
