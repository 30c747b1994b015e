#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Random.h"

namespace toolkit {

// Plays a random clip of a list, at most once per minimum gap (footsteps).
// No audio device yet: a play is recorded by clip name.
class RandomAudioWithDelay : public engine::Component {
public:
    RandomAudioWithDelay() = default;
    // Designer fields only: a copy has not played and draws its own sequence.
    RandomAudioWithDelay(const RandomAudioWithDelay& other);

    void Visit(engine::FieldVisitor& v) override;

    void PlayNext();
    void SetRatioMinDelay(float ratio) { ratioMinDelay = ratio; }

    int PlayCount() const { return playCount_; }
    const std::string& LastClip() const { return lastClip_; }

    std::vector<std::string> randomClips;
    float minDelay = 0.3f;
    float ratioMinDelay = 1.0f;

protected:
    void OnCreate() override;

private:
    float lastPlayTime_ = -1.0f;
    engine::Random random_;
    int playCount_ = 0;
    std::string lastClip_;
};

}  // namespace toolkit
