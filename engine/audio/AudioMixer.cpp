/*
 * Stores named volumes in decibels and converts between decibels and linear gain. AfterLoad checks
 * the loaded parameters, and the getters and setters reach them by name through Find. SetFloat
 * stores its value unchecked; the limits are applied when DbToGain turns it into a gain.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

void AudioMixerParameter::Visit(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "value", value);
}

AudioMixer::AudioMixer(std::vector<AudioMixerParameter> exposed, std::string name)
    : name_(std::move(name)), parameters_(std::move(exposed)) {}

void AudioMixer::Visit(FieldVisitor& v) {
    Field(v, "name", name_);
    Field(v, "parameters", parameters_);
}

void AudioMixer::AfterLoad(AssetProblems& problems) {
    // Names must differ because Find stops at the first match, so a second parameter of the same
    // name could not be reached.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const std::string field = "parameters[" + std::to_string(i) + "]";
        const AudioMixerParameter& p = parameters_[i];
        if (p.name.empty())
            problems.Fail(field + ".name", "a parameter name such as \"SFXVolume\"");
        else if (!seen.insert(p.name).second)
            problems.Fail(field + ".name", "a name used once, '" + p.name + "' appears twice");
        // The negated range also reports NaN.
        if (!(p.value >= -100.0f && p.value <= kMaxDb)) problems.Fail(field + ".value", "decibels from -100 to 20");
    }
}

const AudioMixerParameter* AudioMixer::Find(std::string_view name) const {
    for (const AudioMixerParameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float dB) {
    // The cast is sound because the pointer leads into this object's own parameters_, and this
    // method is not const.
    auto* p = const_cast<AudioMixerParameter*>(Find(name));
    if (!p) {
        Log::Warning("Audio mixer '" + Name() + "' has no exposed parameter '" + std::string(name) + "'");
        return false;
    }
    p->value = dB;
    return true;
}

// An unknown name leaves dB untouched, so a caller's preset value survives.
bool AudioMixer::GetFloat(std::string_view name, float& dB) const {
    const AudioMixerParameter* p = Find(name);
    if (!p) return false;
    dB = p->value;
    return true;
}

float AudioMixer::DbToGain(float dB) {
    if (!(dB > kSilentDb)) return 0.0f;  // NaN is silence too
    // -20 dB gives 0.1, 0 dB gives 1, and 20 dB or more gives 10.
    return std::pow(10.0f, std::min(dB, kMaxDb) / 20.0f);
}

// Zero, negative and NaN gains give -80, which DbToGain turns back into 0. A gain of 0.1 gives
// -20.
float AudioMixer::GainToDb(float gain) {
    if (!(gain > 0.0f)) return kSilentDb;
    return std::clamp(20.0f * std::log10(gain), kSilentDb, kMaxDb);
}

std::string AudioMixer::Name() const {
    if (!name_.empty()) return name_;
    const std::string& path = Path();
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace engine
