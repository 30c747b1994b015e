#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace game {

// The victory's swinging multiplier: a cursor that travels and/or turns back
// and forth in game time, one sweep per duration, while the multiplier follows
// the swing through valueMultiplyWithTime (phase 0..1 -> multiplier). It
// swings in the physics step, so it freezes with the game's clock.
// Data: {"type": "UIGaugeMultiply", "cursor": "#Bar/Cursor", "moveDelta": [840, 0, 0],
//        "moveDuration": 0.9, "moveCurve": [[0, 0], [1, 1]],
//        "valueMultiplyWithTime": [[0, 2], [0.142, 3], ...]}
class UIGaugeMultiply : public engine::Component {
public:
    // Designer fields.
    engine::Ref<engine::SceneObject> cursor;
    engine::AnimationCurve valueMultiplyWithTime;
    glm::vec3 moveDelta{0.0f};
    engine::AnimationCurve moveCurve;
    float moveDuration = 0.0f;          // <= 0: no travel
    float moveRotationDuration = 0.0f;  // <= 0: no turn
    glm::vec3 rotationDelta{0.0f};      // Euler degrees

    // Swing state.
    bool Started = false;
    float MultiplierValue = 0.0f;
    glm::vec3 p1{0.0f}, P2{0.0f};
    glm::quat r1{1, 0, 0, 0}, R2{1, 0, 0, 0};
    float startTime = 0.0f;
    float startTimeRotation = 0.0f;
    glm::quat resetRot{1, 0, 0, 0};

    void Visit(engine::FieldVisitor& v) override;

    // Back to the rest pose and ready to swing from the start; nothing while
    // swinging, so showing the widget again does not restart the sweep.
    void Setup();
    void StartGauge() { Started = true; }
    void StopGauge() { Started = false; }
    // A point of the cursor's parent's space in world space.
    glm::vec3 GetGlobalPosition(const glm::vec3& local) const;
    // The multiplier the player would get now: the whole part of the swing's value.
    int WholeMultiplier() const;

protected:
    void OnCreate() override;
    void OnDisable() override { Started = false; }
    void OnFixedStep() override;

private:
    float Phase(float since, float duration) const;

    glm::vec3 restPosition_{0.0f};
};

}  // namespace game
