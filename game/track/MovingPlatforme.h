#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"
#include "game/run/CoreBehaviour.h"

namespace game {

class AIBase;
class TriggerMovingPlatforme;

// A piece of a section that slides back and forth and / or rotates, at once
// or once the character reaches its trigger. Thieves may ride it.
class MovingPlatforme : public CoreBehaviour {
public:
    MovingPlatforme();
    // Designer fields only; a copy starts waiting like a new platform.
    MovingPlatforme(const MovingPlatforme& other);

    void Visit(engine::FieldVisitor& v) override;

    void Activate(bool active);
    // With active, starts only a platform that waits for no trigger.
    void ActivatePlateforme(bool active);
    void ResetMovingPlatform();
    void AttachAI(AIBase& ai);
    void StopAllAI();

    // The parent's transform applied to a point / a rotation (the point
    // itself without a parent).
    glm::vec3 GetGlobalPosition(const glm::vec3& p) const;
    glm::quat GetGlobalRotation(const glm::quat& r) const;

    bool Started() const { return started_; }
    const glm::vec3& CurLookDir() const { return curLookDir_; }
    const glm::vec3& CurLookDir1() const { return curLookDir1_; }
    const glm::vec3& CurLookDir2() const { return curLookDir2_; }
    bool NeedInverseRot() const { return inverseRot_; }
    const glm::vec3& P1() const { return p1_; }
    const glm::vec3& P2() const { return p2_; }
    bool Slides() const { return moveDuration > 0.0f; }
    bool Rotates() const { return moveRotationDuration > 0.0f; }

    // Designer fields.
    float moveDuration = 0.0f;
    glm::vec3 moveDelta{0.0f};
    engine::AnimationCurve moveCurve;
    float moveRotationDuration = 0.0f;
    glm::vec3 rotationDelta{0.0f};
    bool local = false;
    float delayBeforeStart = 0.0f;
    engine::Ref<TriggerMovingPlatforme> triggerMoving;
    bool pingpong = true;
    bool oneLoop = false;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedStep() override;

private:
    void Slide(float dt);
    void Turn(float dt);
    glm::quat CurrentRotation() const;
    void SetCurrentRotation(const glm::quat& q);

    glm::vec3 p1_{0.0f}, p2_{0.0f};
    glm::quat r1_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 rotationSpeed_{0.0f};
    bool inverseRot_ = false;
    float currentTimeDelay_ = 0.0f;
    float currentTimeMove_ = 0.0f;
    float currentTimeMoveRotation_ = 0.0f;
    float currentTimeMoveRotationPingPong_ = 0.0f;
    bool isInit_ = false;
    bool started_ = false;
    glm::vec3 curLookDir_{0.0f}, curLookDir1_{0.0f}, curLookDir2_{0.0f};
    glm::vec3 startPos_{0.0f};
    glm::quat startRot_{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<engine::Ref<AIBase>> listAIAttch_;
    bool needRotate_ = true;
    bool curR_ = false;
};

}  // namespace game
