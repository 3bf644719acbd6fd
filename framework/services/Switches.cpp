#include "framework/services/Switches.hpp"

#include "framework/events/Events.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/StorageManager.hpp"

namespace vantor::framework::services {
namespace {

template <typename T>
void StopAll() {
    if (!PoolsManager::HasPool(typeid(T))) return;
    // A snapshot: stopping returns nodes to the pool and reorders its list.
    std::vector<Node*> active = PoolsManager::GetPool<T>().GetActiveElements();
    for (Node* n : active)
        if (auto* a = dynamic_cast<T*>(n)) a->Stop();
}

template <typename T>
AudioNode* PlayOn(const Reference& r, float pitch, float volume, bool loop) {
    if (!PoolsManager::HasPool(typeid(T))) return nullptr;
    auto* node = PoolsManager::CreateElement<T>();
    return node ? node->Play(r, pitch, volume, loop) : nullptr;
}

template <typename T, typename F>
void ForEachActive(F f) {
    if (!PoolsManager::HasPool(typeid(T))) return;
    for (Node* n : PoolsManager::GetPool<T>().GetActiveElements()) f(*n);
}

}  // namespace

// ---- shared by Sound and Music ----
template <typename Derived, typename StateT>
void AudioSwitch<Derived, StateT>::SaveState() {
    StorageManager::SetInt(Derived::storageKey, static_cast<int>(state_));
    StorageManager::Save();
}

template <typename Derived, typename StateT>
void AudioSwitch<Derived, StateT>::Load(bool enabledByDefault) {
    const State fallback = enabledByDefault ? State::Enabled : State::Disabled;
    int stored = StorageManager::GetInt(Derived::storageKey, static_cast<int>(fallback));
    // Only Enabled and Disabled are ever saved; anything else is a damaged value.
    state_ = stored == static_cast<int>(State::Enabled)    ? State::Enabled
             : stored == static_cast<int>(State::Disabled) ? State::Disabled
                                                           : fallback;
}

template class AudioSwitch<Sound, SoundState>;
template class AudioSwitch<Music, MusicState>;

// ---- Sound ----
void Sound::Initialise() { Events::ApplicationLoaded += Function<&Sound::OnApplicationLoaded>(); }
void Sound::OnApplicationLoaded() { Load(SettingsManager::settings.audio.sound.isEnableByDefault); }
void Sound::Announce(State s) {
    if (s == State::Enabled) Events::SoundEnabled.Call();
    else
        Events::SoundDisabled.Call();
}
AudioNode* Sound::PlayNode(const Reference& r, float pitch, float volume, bool loop) {
    return r.spatial ? PlayOn<framework::SoundSpatial>(r, pitch, volume, loop) : PlayOn<framework::Sound>(r, pitch, volume, loop);
}
void Sound::Stop() {
    StopAll<framework::Sound>();
    StopAll<framework::SoundSpatial>();
}
Sound::State Sound::ChangeState(State s) {
    if (s == state_) return state_;
    if (s == State::Disabled) {
        Disable();
        Stop();
    } else {
        Enable();
    }
    return state_;
}
Sound::State Sound::ToggleState() { return ChangeState(state_ == State::Disabled ? State::Enabled : State::Disabled); }

// ---- Music ----
void Music::Initialise() { Events::ApplicationLoaded += Function<&Music::OnApplicationLoaded>(); }
void Music::OnApplicationLoaded() {
    Load(SettingsManager::settings.audio.music.isEnableByDefault);
    // Forced off at every start without saving, so the player's choice comes back on a
    // device that can play music again.
    if (!IsAvailable()) state_ = State::Disabled;
}
void Music::Announce(State s) {
    if (s == State::Enabled) Events::MusicEnabled.Call();
    else
        Events::MusicDisabled.Call();
}
AudioNode* Music::PlayNode(const Reference& r, float pitch, float volume, bool loop) {
    return PlayOn<framework::Music>(r, pitch, volume, loop);
}
void Music::Pause() {
    state_ = State::Paused;
    ForEachActive<framework::Music>([](Node& n) { n.Pause(); });
    Events::MusicPaused.Call();
}
void Music::Resume() {
    state_ = State::Enabled;
    SaveState();
    ForEachActive<framework::Music>([](Node& n) { n.Resume(); });
    Events::MusicResumed.Call();
}
void Music::Stop() {
    StopAll<framework::Music>();
    Events::MusicStopped.Call();
}
Music::State Music::ChangeState(State s) {
    if (s == state_) return state_;
    if (s == State::Paused) {
        Pause();
    } else if (s == State::Disabled) {
        Disable();
        Stop();
    } else if (state_ == State::Disabled) {
        Enable();
    } else {
        Resume();
    }
    return state_;
}
Music::State Music::ToggleState() {
    // A paused switch is on: toggling it resumes rather than switching it off.
    return ChangeState(state_ == State::Enabled ? State::Disabled : State::Enabled);
}

// ---- Vibration ----
void Vibration::Initialise() { Events::ApplicationLoaded += Function<&Vibration::OnApplicationLoaded>(); }
void Vibration::OnApplicationLoaded() {
    bool byDefault = SettingsManager::settings.vibration.isEnableByDefault;
    int stored = StorageManager::GetInt(storageKey, byDefault ? 0 : 1);
    state_ = stored == 1 ? State::Disabled : stored == 0 ? State::Enabled
                                         : byDefault     ? State::Enabled
                                                         : State::Disabled;
    if (!IsAvailable()) state_ = State::Disabled;
}
void Vibration::Vibrate(Style style) {
    if (state_ == State::Enabled && vibrate) vibrate(style);
}
// The new state is stored before it is announced, so switching on confirms itself with
// a vibration from whoever listens to VibrationEnabled.
void Vibration::Changed() {
    if (state_ == State::Disabled) Events::VibrationDisabled.Call();
    else
        Events::VibrationEnabled.Call();
    SaveState();
    Events::VibrationStateChanged.Call();
}
Vibration::State Vibration::ChangeState(State s) {
    if (s == state_) return state_;
    state_ = s;
    Changed();
    return state_;
}
Vibration::State Vibration::ToggleState() {
    state_ = state_ == State::Disabled ? State::Enabled : State::Disabled;
    Changed();
    return state_;
}
void Vibration::SaveState() {
    StorageManager::SetInt(storageKey, static_cast<int>(state_));
    StorageManager::Save();
}

// ---- AudioManager ----
void AudioManager::Initialise() {
    Events::ApplicationStarted += Function<&AudioManager::OnApplicationStarted>();
    Events::ApplicationPaused += Function<&AudioManager::OnApplicationPaused>();
    Events::ApplicationResumed += Function<&AudioManager::OnApplicationResumed>();
}
void AudioManager::OnApplicationStarted() {
    if (Music::state() == Music::State::Enabled) Events::MusicEnabled.Call();
    if (Sound::state() == Sound::State::Enabled) Events::SoundEnabled.Call();
}
// The director raises ApplicationPaused(false) for both focus loss and minimising, so
// the flag says nothing: every pause of the application pauses the music (waiting for a
// `true` that never comes would leave the theme playing in the background).
void AudioManager::OnApplicationPaused(bool) {
    if (Music::state() == Music::State::Enabled) Music::ChangeState(Music::State::Paused);
}
void AudioManager::OnApplicationResumed() {
    if (Music::state() == Music::State::Paused) Music::ChangeState(Music::State::Enabled);
}

}  // namespace vantor::framework::services
