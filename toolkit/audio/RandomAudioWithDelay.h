#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace toolkit {

// Plays a random clip of a list as a one-shot, at most once per minimum gap
// of game time (footsteps: asked every frame, heard once per step).
class RandomAudioWithDelay : public engine::Component {
public:
    engine::Ref<engine::AudioSource> source;
    std::vector<std::shared_ptr<engine::AudioClip>> randomClips;
    float minDelay = 0.3f;  // seconds
    float ratioMinDelay = 1.0f;

    RandomAudioWithDelay() = default;
    // Designer fields only: a copy has not played and draws its own sequence.
    RandomAudioWithDelay(const RandomAudioWithDelay& other);

    void Visit(engine::FieldVisitor& v) override;

    // When more than minDelay x ratioMinDelay has passed since the last play,
    // plays a clip drawn uniformly from randomClips.
    void PlayNext();
    void SetRatioMinDelay(float ratio) { ratioMinDelay = ratio; }
    // Replaces the clock seed (replays and checks).
    void Reseed(int seed) { random_ = engine::Random(seed); }

    // Plays so far, and the name of the last clip drawn (for checks).
    int PlayCount() const { return playCount_; }
    std::string LastClip() const;

protected:
    void OnCreate() override;

private:
    float lastPlayTime_ = -1.0f;
    engine::Random random_;
    int playCount_ = 0;
    std::shared_ptr<engine::AudioClip> lastClip_;
};

}  // namespace toolkit
