/*
 * Controls the lifetime and pitch of one playing sound. The source is polled on each update, so
 * with autoDestroyOnEnd a player must be started before its first update, or it is taken for
 * finished.
 */
#include "toolkit/audio/SFXInstance.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/util/ComponentsUtils.h"

namespace toolkit {

void SFXInstance::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "autoDestroyOnEnd", autoDestroyOnEnd);
    engine::Field(v, "audioSource", audioSource);
}

void SFXInstance::OnCreate() { ComponentsUtils::GetRequiredComponent(*this, audioSource); }

void SFXInstance::OnUpdate() {
    if (!autoDestroyOnEnd) return;
    engine::AudioSource* source = audioSource.Get();
    // A missing source counts as finished, so the object does not linger.
    if (!source || !source->IsPlaying()) engine::Destroy(&Owner());
}

void SFXInstance::OnDisable() {
    // Skipped when the object is already being destroyed, to avoid a second request.
    if (autoDestroyOnEnd && !Owner().IsDestroying()) engine::Destroy(&Owner());
}

void SFXInstance::RisingPitchShiftingSemiTone(int semitoneCount) {
    // 12 semitones give 1.06^12, about 2.01, close to an octave's factor of 2.
    if (engine::AudioSource* source = audioSource.Get())
        source->pitch = std::pow(1.06f, static_cast<float>(semitoneCount));
}

int SFXInstance::ScaleSemitones(std::span<const int> scale, int count) {
    int n = 0;
    // The empty check prevents a modulo by zero. For majorScale and a count of 9, the seven steps
    // sum to 12 and the wrapped 2 + 2 make 16.
    if (!scale.empty())
        for (int i = 0; i < count; ++i) n += scale[static_cast<std::size_t>(i) % scale.size()];
    return n;
}

void SFXInstance::RisingPitchShiftingScale(std::span<const int> scale, int count) {
    RisingPitchShiftingSemiTone(ScaleSemitones(scale, count));
}

}  // namespace toolkit
