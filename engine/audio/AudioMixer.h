#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/Asset.h"

namespace engine {

// One exposed volume of a mixer, in decibels.
struct AudioMixerParameter {
    std::string name;
    float value = 0.0f;
    void Visit(FieldVisitor& v);
};

// The mixer's exposed parameters: named volumes in decibels that code turns
// up and down ("MasterVolume", "MusicVolume", "SFXVolume"). Output groups
// (AudioMixerGroup) name the parameter that scales them. Values set at run
// time live on the loaded asset, shared by everything that names it.
class AudioMixer : public Asset {
public:
    // At or below this a volume is silence; 0 dB leaves the sound as it is.
    static constexpr float kSilentDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    AudioMixer() = default;
    explicit AudioMixer(std::vector<AudioMixerParameter> exposed, std::string name = {});

    void Visit(FieldVisitor& v) override;
    void AfterLoad(AssetProblems& problems) override;

    // False, with a warning, when the mixer exposes no parameter of that name.
    bool SetFloat(std::string_view name, float dB);
    bool GetFloat(std::string_view name, float& dB) const;
    bool HasParameter(std::string_view name) const { return Find(name) != nullptr; }
    const std::vector<AudioMixerParameter>& Parameters() const { return parameters_; }

    // 10^(dB / 20), 0 at or below kSilentDb, capped at kMaxDb.
    static float DbToGain(float dB);
    static float GainToDb(float gain);

    std::string Name() const;
    void SetName(std::string name) { name_ = std::move(name); }

private:
    const AudioMixerParameter* Find(std::string_view name) const;

    std::string name_;
    std::vector<AudioMixerParameter> parameters_;
};

}  // namespace engine
