/*
 * Keeps a listener on the audio system's list while it is enabled; registered_ keeps the calls
 * paired, also when it is destroyed while enabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioListener::~AudioListener() {
    if (registered_) AudioSystem::Unregister(this);
}

void AudioListener::OnEnable() {
    if (!registered_) AudioSystem::Instance().Register(this);
    registered_ = true;
}

void AudioListener::OnDisable() {
    if (registered_) AudioSystem::Unregister(this);
    registered_ = false;
}

}  // namespace engine
