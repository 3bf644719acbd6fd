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

template <typename E>
E Stored(const char* key, bool enabledByDefault) {
    int fallback = enabledByDefault ? 0 : 1;  // Enabled = 0, Disabled = 1
    return static_cast<E>(StorageManager::GetInt(key, fallback));
}

}  // namespace

// ---- Sound ----
void Sound::Initialise() { Events::ApplicationLoaded += Function<&Sound::OnApplicationLoaded>(); }
void Sound::OnApplicationLoaded() {
    state_ = Stored<State>(storageKey, SettingsManager::settings.audio.sound.isEnableByDefault);
    if (state_ != State::Enabled && state_ != State::Disabled) state_ = State::Enabled;
}
void Sound::Enable() {
    state_ = State::Enabled;
    SaveState();
    Events::SoundEnabled.Call();
}
void Sound::Disable() {
    state_ = State::Disabled;
    SaveState();
    Events::SoundDisabled.Call();
}
void Sound::Stop() {
    StopAll<framework::Sound>();
    StopAll<framework::SoundSpatial>();
}
AudioNode* Sound::Play(const Reference& r, float pitch, float volume, bool loop) {
    if (state_ != State::Enabled) return nullptr;
    return r.spatial ? PlayOn<framework::SoundSpatial>(r, pitch, volume, loop) : PlayOn<framework::Sound>(r, pitch, volume, loop);
}
Sound::State Sound::ChangeState(State s) {
    if (s == state_) return state_;
    state_ = s;
    SaveState();
    if (s == State::Disabled) {
        Disable();
        Stop();
    } else {
        Enable();
    }
    return state_;
}
Sound::State Sound::ToggleState() {
    if (state_ == State::Disabled) {
        Enable();
    } else {
        Disable();
        Stop();
    }
    return state_;
}
void Sound::SaveState() {
    StorageManager::SetInt(storageKey, static_cast<int>(state_));
    StorageManager::Save();
}

// ---- Music ----
void Music::Initialise() { Events::ApplicationLoaded += Function<&Music::OnApplicationLoaded>(); }
void Music::OnApplicationLoaded() {
    state_ = Stored<State>(storageKey, SettingsManager::settings.audio.music.isEnableByDefault);
    if (state_ == State::Paused) state_ = State::Enabled;  // never stored, but be safe
    if (!IsAvailable()) state_ = State::Disabled;
}
void Music::Enable() {
    state_ = State::Enabled;
    SaveState();
    Events::MusicEnabled.Call();
}
void Music::Disable() {
    state_ = State::Disabled;
    SaveState();
    Events::MusicDisabled.Call();
}
void Music::Pause() {
    state_ = State::Paused;
    if (PoolsManager::HasPool(typeid(framework::Music)))
        for (Node* n : PoolsManager::GetPool<framework::Music>().GetActiveElements()) n->Pause();
    Events::MusicPaused.Call();
}
void Music::Resume() {
    state_ = State::Enabled;
    SaveState();
    if (PoolsManager::HasPool(typeid(framework::Music)))
        for (Node* n : PoolsManager::GetPool<framework::Music>().GetActiveElements()) n->Resume();
    Events::MusicResumed.Call();
}
void Music::Stop() {
    StopAll<framework::Music>();
    Events::MusicStopped.Call();
}
AudioNode* Music::Play(const Reference& r, float pitch, float volume, bool loop) {
    if (state_ != State::Enabled) return nullptr;
    return PlayOn<framework::Music>(r, pitch, volume, loop);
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
    if (state_ == State::Paused) Resume();
    else if (state_ == State::Disabled) Enable();
    else {
        Disable();
        Stop();
    }
    return state_;
}
void Music::SaveState() {
    StorageManager::SetInt(storageKey, static_cast<int>(state_));
    StorageManager::Save();
}

// ---- Vibration ----
void Vibration::Initialise() { Events::ApplicationLoaded += Function<&Vibration::OnApplicationLoaded>(); }
void Vibration::OnApplicationLoaded() {
    state_ = Stored<State>(storageKey, SettingsManager::settings.vibration.isEnableByDefault);
    if (!IsAvailable()) state_ = State::Disabled;
}
void Vibration::Vibrate(Style style) {
    if (state_ == State::Enabled && vibrate) vibrate(style);
}
Vibration::State Vibration::ChangeState(State s) {
    if (s == state_) return state_;
    state_ = s;
    if (s == State::Disabled) Events::VibrationDisabled.Call();
    else Events::VibrationEnabled.Call();
    SaveState();
    Events::VibrationStateChanged.Call();
    return state_;
}
Vibration::State Vibration::ToggleState() {
    state_ = state_ == State::Disabled ? State::Enabled : State::Disabled;
    if (state_ == State::Enabled) Events::VibrationEnabled.Call();
    else Events::VibrationDisabled.Call();
    SaveState();
    Events::VibrationStateChanged.Call();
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
void AudioManager::OnApplicationPaused(bool flag) {
    // The director always passes false, so this never pauses; kept as the rule reads.
    if (flag && Music::state() == Music::State::Enabled) Music::ChangeState(Music::State::Paused);
}
void AudioManager::OnApplicationResumed() {
    if (Music::state() == Music::State::Paused) Music::ChangeState(Music::State::Enabled);
}

}  // namespace vantor::framework::services
