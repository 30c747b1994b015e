#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/audio/SFX.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine
namespace toolkit {
class FX;
class UIIncrementableCounter;
}  // namespace toolkit

namespace game {

// One finish zone behind a door that opens for a character rich enough for
// doorLevel. The zone where the character stops multiplies the run's score.
class WinZone : public engine::Component {
public:
    void Visit(engine::FieldVisitor& v) override;

    // Opens the door: animation, sound, gift, particles.
    void Pass();
    bool Passed() const { return passed_; }

    // The zone's multiplier as a world-space label over its door.
    engine::Ref<toolkit::UIIncrementableCounter> multCurrency;
    int multCurency = 1;
    bool millionaire = false;
    bool moveActive = false;
    std::string doorLevel;
    engine::Ref<engine::Animator> doorAnim;
    engine::Ref<engine::SceneObject> gift;
    engine::Ref<toolkit::FX> Fx;
    toolkit::SFX passDoor;

protected:
    void OnCreate() override;

private:
    bool passed_ = false;
};

}  // namespace game
