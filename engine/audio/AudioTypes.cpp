/*
 * Fills a type registry with the audio classes: clip, mixer and mixer group as assets, source and
 * listener as components. Play and Stop are also bound by name on the source, chained onto its own
 * registration.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.RegisterAsset<AudioClip>("AudioClip");
    registry.RegisterAsset<AudioMixer>("AudioMixer");
    registry.RegisterAsset<AudioMixerGroup>("AudioMixerGroup");
    registry.RegisterComponent<AudioSource>("AudioSource")
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
    registry.RegisterComponent<AudioListener>("AudioListener");
}

}  // namespace engine
