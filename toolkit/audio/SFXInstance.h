#pragma once

#include <array>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

namespace toolkit {

// The object of one playing sound. With autoDestroyOnEnd it destroys its
// object once the sound has stopped, and at once when disabled (the effect
// that carried it went back to its pool).
class SFXInstance : public engine::Component {
public:
    // Semitone steps for rising-pitch effects (a coin stream climbing a scale).
    static constexpr std::array<int, 7> majorScale{2, 2, 1, 2, 2, 2, 1};
    static constexpr std::array<int, 14> majorScaleMirrored{2, 2, 1, 2, 2, 2, 1, -1, -2, -2, -2, -1, -2, -2};
    static constexpr std::array<int, 7> majorScaleLoop{2, 2, 1, 2, 2, 2, -13};
    static constexpr std::array<int, 10> test{2, 2, 1, -5, 0, 2, 2, 1, 2, -7};

    bool autoDestroyOnEnd = true;
    engine::Ref<engine::AudioSource> audioSource;

    SFXInstance() = default;
    SFXInstance(const SFXInstance& other) = default;

    void Visit(engine::FieldVisitor& v) override;

    // Pitch = 1.06 ^ semitoneCount (each semitone a factor of 1.06).
    void RisingPitchShiftingSemiTone(int semitoneCount);
    // The shift by the sum of the first `count` steps of `scale`, wrapping
    // round it (0 steps for a count of 0 or less).
    void RisingPitchShiftingScale(std::span<const int> scale, int count);
    static int ScaleSemitones(std::span<const int> scale, int count);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
};

}  // namespace toolkit
