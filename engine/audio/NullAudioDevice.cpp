/*
 * Counts frames and copies each block over the one before it, so LastPeak is 0 until a block has
 * been submitted.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

void NullAudioDevice::Submit(std::span<const float> stereo) {
    framesSubmitted_ += static_cast<std::int64_t>(stereo.size() / 2);
    lastBlock_.assign(stereo.begin(), stereo.end());
}

float NullAudioDevice::LastPeak() const {
    float peak = 0.0f;
    for (float s : lastBlock_) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace engine
