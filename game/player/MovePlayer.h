#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Layers.h"
#include "game/run/CoreBehaviour.h"

namespace engine {
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace game {

class Player;
class Section;
class SwerveXInputHandler;
class SwerveXSmoothMover;
class TurnZoneHandler;

// Moves the character: forward along the track, sideways toward the swerve
// target, along turns, up and down with the ground, and turns it to the camera
// at the finish. The root carries distance and yaw; the lateral mover
// (toMove) carries the sideways offset and the height.
class MovePlayer : public CoreBehaviour {
public:
    MovePlayer() = default;
    MovePlayer(const MovePlayer& other);

    void Visit(engine::FieldVisitor& v) override;

    void Setup(Player& p);
    void Go();
    void ChangeSpeedRatio(float richPoorValue);
    void WaitBeforeMove(float time);
    void Revive();
    void EndTurn();
    void ActiveUmbrella(bool active);
    static float WrapAngle(float angle);

    // Checkpoint bookkeeping: put the track axis back as it was at a checkpoint.
    void RestoreTrackAxis(bool verticalAxis);

    float CurSpeed() const { return curSpeed_; }
    float Speed() const { return speed_; }
    bool Verti() const { return verti_; }
    bool IsTurn() const { return isTurn_; }
    float SpeedRatio() const { return speedRatio_; }
    float NeedWaitToMove() const { return needWaitToMove_; }
    float DesiredRotVisual() const { return desiredRotVisual_; }
    Player* GetPlayer() const;

    // Designer fields.
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<SwerveXInputHandler> swerveInput;
    engine::Ref<SwerveXSmoothMover> swerveSmoothMove;
    engine::Ref<engine::SceneObject> toMove;
    engine::Ref<engine::SceneObject> umbrella;
    engine::Ref<TurnZoneHandler> turnZoneHandler;
    engine::Ref<engine::SceneObject> visualRotation;

protected:
    void OnFixedStep() override;
    void OnDestroy() override;

private:
    void SetSpeed(float value);
    void LeanVisual(float dt, bool controlTaken);
    void FollowGround(glm::vec3& lat);
    void OnTurn(Section& sectionTurn);

    float lastPosY_ = 0;
    float curSpeed_ = 0;
    bool verti_ = true;
    float speed_ = 0;
    engine::Ref<Player> player_;
    bool isTurn_ = false;
    engine::Ref<Section> curSectionTurn_;
    float curStartYTurn_ = 0;
    float speedRatio_ = 1;
    float desiredRotVisual_ = 0;
    float needWaitToMove_ = 0;
    engine::LayerMask layerGround_{};
    glm::vec3 oldPosition_{0};
    float smoothTimeY_ = 0.1f, maxSpeedY_ = 10.0f;
    float currentYSpeed_ = 0;
    bool hasOldPosition_ = false;
};

}  // namespace game
