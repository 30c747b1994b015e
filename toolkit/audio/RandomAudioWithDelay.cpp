/*
 * Thins out a stream of play requests by game time and answers those that pass with a random clip.
 * PlayNext checks the gap, stamps the time, draws a clip and hands it to the source, which
 * OnCreate looks for on the same object when none was set.
 */
#include "toolkit/audio/RandomAudioWithDelay.h"

#include <chrono>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/util/RandomExtensions.h"

namespace toolkit {

RandomAudioWithDelay::RandomAudioWithDelay(const RandomAudioWithDelay& other)
    : engine::Component(other),
      source(other.source),
      randomClips(other.randomClips),
      minDelay(other.minDelay),
      ratioMinDelay(other.ratioMinDelay) {}

void RandomAudioWithDelay::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "source", source);
    engine::Field(v, "randomClips", randomClips);
    engine::Field(v, "minDelay", minDelay);
}

void RandomAudioWithDelay::OnCreate() {
    if (!source.IsSet()) source = Owner().GetComponent<engine::AudioSource>();
    // Which step sound plays is not part of a session's outcome, so the
    // clock seed does not break seeded replays.
    random_ = engine::Random(static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void RandomAudioWithDelay::PlayNext() {
    const float now = engine::Time::GameTime();
    // With the defaults the gap is 0.3 x 1 = 0.3 s: after a play at 2.0, a request at 2.2 is
    // refused and one at 2.4 passes. The initial stamp of -1 lets a request at time 0 through.
    if (!(now - lastPlayTime_ > minDelay * ratioMinDelay)) return;
    // Stamped before the clip is known, so an empty list or a null clip uses up the gap too.
    lastPlayTime_ = now;
    if (randomClips.empty()) return;
    std::shared_ptr<engine::AudioClip>* picked = RandomExtensions::ListElem(random_, randomClips);
    if (!picked || !*picked) return;
    lastClip_ = *picked;
    // Counts draws, even when the source is gone and nothing is heard.
    ++playCount_;
    if (engine::AudioSource* s = source.Get()) s->PlayOneShot(lastClip_);
}

std::string RandomAudioWithDelay::LastClip() const { return lastClip_ ? lastClip_->Name() : std::string(); }

}  // namespace toolkit
