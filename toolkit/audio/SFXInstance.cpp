#include "toolkit/audio/SFXInstance.h"

#include <cmath>

#include "engine/serial/FieldVisitor.h"

namespace toolkit {

void SFXInstance::Visit(engine::FieldVisitor& v) { engine::Field(v, "autoDestroyOnEnd", autoDestroyOnEnd); }

void SFXInstance::RisingPitchShiftingSemiTone(int semitoneCount) {
    pitch_ = std::pow(1.06f, static_cast<float>(semitoneCount));
}

void SFXInstance::RisingPitchShiftingScale(const int* scale, int scaleLength, int count) {
    int n = 0;
    if (scale && scaleLength > 0)
        for (int i = 0; i < count; ++i) n += scale[i % scaleLength];
    RisingPitchShiftingSemiTone(n);
}

}  // namespace toolkit
