/*
 * Keeps the listener registered with the current AudioSystem while it is live; system_, set by the
 * system, guards each removal.
 */
#include "engine/audio/AudioListener.hpp"

#include "engine/audio/AudioSystem.hpp"

namespace engine {

AudioListener::~AudioListener() {
    if (system_) system_->RemoveListener(*this);
}

void AudioListener::OnLiveChanged(bool live) {
    if (live) {
        if (AudioSystem* s = AudioSystem::Current()) s->AddListener(*this);
    } else if (system_) {
        system_->RemoveListener(*this);
    }
}

}  // namespace engine
