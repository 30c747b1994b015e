#pragma once

#include <memory>
#include <string>

#include "engine/serial/Asset.h"

namespace engine {

class AudioMixer;

// An output of the mixer that sources play into ("Music", "SFX"). Its volume
// is its mixer's parameter `volumeParameter` (full volume when it names none),
// times its parent group's, so a "Master" parent scales everything.
//   {"type": "AudioMixerGroup", "mixer": "@audio/Mixer", "parent": "@audio/groups/Master",
//    "volumeParameter": "SFXVolume"}
class AudioMixerGroup : public Asset {
public:
    std::shared_ptr<AudioMixer> mixer;
    std::shared_ptr<AudioMixerGroup> parent;
    std::string volumeParameter;

    AudioMixerGroup() = default;
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixer> mixer, std::string volumeParameter,
                    std::shared_ptr<AudioMixerGroup> parent = nullptr);

    void Visit(FieldVisitor& v) override;
    void AfterLoad(AssetProblems& problems) override;

    // Linear gain of this group and every group above it.
    float Gain() const;

    std::string Name() const;

private:
    std::string name_;
};

}  // namespace engine
