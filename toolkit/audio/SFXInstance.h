#pragma once

#include "engine/core/Component.h"

namespace toolkit {

// The object of one playing sound. Without an audio device it only carries
// its settings; pitch shifts are kept for when sources exist.
class SFXInstance : public engine::Component {
public:
    void Visit(engine::FieldVisitor& v) override;

    // Pitch = 1.06 ^ semitones.
    void RisingPitchShiftingSemiTone(int semitoneCount);
    void RisingPitchShiftingScale(const int* scale, int scaleLength, int count);
    float Pitch() const { return pitch_; }

    bool autoDestroyOnEnd = true;

private:
    float pitch_ = 1.0f;
};

}  // namespace toolkit
