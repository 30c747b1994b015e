#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Layers.h"
#include "game/player/IInputsListener.h"

namespace game {

// Turns the steering finger into the asked sideways position (local x in the
// character root's space) and keeps it between the walls of the track. Sits on
// the character's lateral mover.
class SwerveXInputHandler : public engine::Component, public IInputsListener {
public:
    SwerveXInputHandler() = default;
    SwerveXInputHandler(const SwerveXInputHandler& other);

    void Visit(engine::FieldVisitor& v) override;

    // IInputsListener
    void InputDown(glm::vec3 p) override;
    void InputMove(glm::vec3 p) override;
    void InputUp() override;
    void InputCancel() override;

    // Switches the finger on or off; switching on re-anchors the drag at the
    // last finger position, so a held finger steers on without a jump.
    void ActiveControl(bool active);
    // Puts the asked position back on the centre line (a revive).
    void RecenterTarget();

    float TargetWorldX() const { return targetWorldX_; }
    float DeltaX() const { return deltaX_; }
    bool CanMove() const { return canMove_; }
    float Left() const { return l_; }
    float Right() const { return r_; }
    bool HitRight() const { return hitR_; }
    bool HitLeft() const { return hitL_; }
    bool HitForward() const { return hitF_; }

    // Designer fields.
    float sensibility = 20.0f;  // world units for a drag as long as the screen is high
    float trackWidth = 5.0f;    // MovePlayer copies the level width into it

    static constexpr float xToAdd = 0.3f;  // kept between the character and a wall

    // Walls probe; public so tests and the run can refresh the limits at once.
    void UpdateLimits();

protected:
    void OnCreate() override;
    void OnFixedStep() override;

private:
    float LocalXOf(const glm::vec3& world) const;
    float ScreenHeight() const;

    float targetWorldX_ = 0;
    float deltaX_ = 0;
    bool canMove_ = false;
    glm::vec3 downScreenPos_{0};
    float xWorldPosOnDown_ = 0;
    glm::vec3 lastDownScreenPos_{0};
    glm::vec3 lastScreenPosTmp_{0};
    engine::LayerMask wallLayer_{};
    float r_ = 2.5f, l_ = -2.5f;
    glm::vec3 hitPosLeft_{0}, hitPosRight_{0}, hitPosForward_{0};
    bool hitR_ = false, hitL_ = false, hitF_ = false;
};

}  // namespace game
