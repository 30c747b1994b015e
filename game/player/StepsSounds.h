/*
 * Holds the data for footsteps: who is running, what plays the sound, and two clip sets of which
 * one is handed over on each update.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/run/CoreBehaviour.h"

namespace engine {
class AudioClip;
}
namespace toolkit {
class RandomAudioWithDelay;
}

namespace game {

class Player;

// Footsteps while the character runs: heeled ones from a richness level up.
class StepsSounds : public CoreBehaviour {
public:
    StepsSounds() = default;
    StepsSounds(const StepsSounds& other);

    void Visit(engine::FieldVisitor& v) override;

    engine::Ref<Player> player;
    engine::Ref<toolkit::RandomAudioWithDelay> randomAudio;
    // Name of the richness level from which HeelsSteps replaces normalSteps, checked through
    // CoreDef.
    std::string minLevelHeelsSound;
    std::vector<std::shared_ptr<engine::AudioClip>> normalSteps;
    std::vector<std::shared_ptr<engine::AudioClip>> HeelsSteps;

protected:
    void OnUpdate() override;
};

}  // namespace game
