#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Transform;
}

namespace game {

// Poses the character's limbs from its animator's state, for models made of
// primitives. Each state of the character's controller names a pose:
//   Idle, Stop      standing at rest, breathing
//   Run             the run cycle, at the animator's "Speed"
//   Good            a quick fist pump while running (a level up)
//   Bad             a flinch while running, arms up before the face (a level down)
//   Stagger         robbed: a wobbling stagger, arms flailing, standing
//   StaggerTop      the same, short, without stopping
//   Cheer           a slot win or a photographer: arms up in a V, hopping
//   CheerTop        both arms thrown up while running
//   Slump           a slot loss: hunched, arms hanging, sunk
//   SlumpTop        a short hunch while running
//   Fly             gliding under the umbrella, both hands up on its stick
//   Victory         arms up, hopping, at the finish
//   Fall            falling backwards at a loss
//   StandUp         getting back up after a revive
//   Shop            the shop display's loop: a turn, then a pose with a wave
// A state of another name stands at rest (or runs when "Speed" says so).
// Limbs are the nodes named "ShoulderL", "ShoulderR", "HipL", "HipR" below this
// one (every outfit has its own hips); the body's lean, lift and turn move this
// node. Poses blend into each other, so a reaction never snaps.
class CharacterPose : public engine::Component {
public:
    enum class Kind : std::uint8_t {
        Rest, Run, Good, Bad, Stagger, StaggerTop, Cheer, CheerTop, Slump, SlumpTop, Fly, Victory, Fall, StandUp, Shop
    };

    float swingDegrees = 40.0f;  // limb swing at full running speed
    float stepsPerSecond = 2.6f; // full cycles a second while running
    float bobHeight = 0.06f;
    float blendRate = 14.0f;     // how fast a pose is reached (per second)

    void Visit(engine::FieldVisitor& v) override;

    // For tests and the debug inspector.
    Kind CurrentKind() const { return kind_; }
    static Kind KindOfState(std::string_view state, float speed);
    // The pitch (degrees) of the first limb of that name; positive swings it back.
    float LimbPitch(const std::string& limb) const;
    // The roll (degrees) of the first limb of that name; positive swings it toward +x.
    float LimbRoll(const std::string& limb) const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    // Everything a pose sets; index 0 is the left side, 1 the right.
    struct Shape {
        std::array<float, 2> armPitch{};  // negative raises the arm forward, -180 straight up
        std::array<float, 2> armOut{};    // the arm away from the body (degrees)
        std::array<float, 2> legPitch{};
        std::array<float, 2> armGait{};   // share of the run cycle the arm still swings
        float legGait = 0;                // share of the run cycle the legs swing
        float bodyPitch = 0;              // positive leans forward
        float bodyRoll = 0;
        float bodyYaw = 0;
        float lift = 0;                   // up from the rest height
        float shiftX = 0;
    };
    struct Limb {
        engine::Ref<engine::Transform> node;
        int side = 0;  // 0 left, 1 right
        bool arm = false;
    };
    void Find();
    Shape Target(float t, float speed) const;
    static void Blend(Shape& current, const Shape& target, float k);

    engine::Ref<engine::Animator> animator_;
    std::vector<Limb> limbs_;
    std::string stateName_;  // the state the kind was worked out for
    Kind kind_ = Kind::Rest;
    Shape shape_;
    float phase_ = 0.0f;
    glm::vec3 basePosition_{0.0f};
    bool found_ = false;
};

}  // namespace game
