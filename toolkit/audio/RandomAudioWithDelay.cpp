#include "toolkit/audio/RandomAudioWithDelay.h"

#include <chrono>

#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"

namespace toolkit {

RandomAudioWithDelay::RandomAudioWithDelay(const RandomAudioWithDelay& other)
    : engine::Component(other),
      randomClips(other.randomClips),
      minDelay(other.minDelay),
      ratioMinDelay(other.ratioMinDelay) {}

void RandomAudioWithDelay::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "randomClips", randomClips);
    engine::Field(v, "minDelay", minDelay);
}

void RandomAudioWithDelay::OnCreate() {
    random_ = engine::Random(static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void RandomAudioWithDelay::PlayNext() {
    const float now = engine::Time::GameTime();
    if (lastPlayTime_ >= 0.0f && now - lastPlayTime_ <= minDelay * ratioMinDelay) return;
    lastPlayTime_ = now;
    if (randomClips.empty()) return;
    lastClip_ = randomClips[static_cast<std::size_t>(random_.Next(static_cast<int>(randomClips.size())))];
    ++playCount_;
}

}  // namespace toolkit
