#pragma once

#include "engine/core/Object.h"
#include "game/run/CoreBehaviour.h"

namespace engine {
class Animator;
class FieldVisitor;
}  // namespace engine

namespace game {

// A place on the track that a revive can bring the character back to. Under
// "Checkpoints" it shows a copy of the progression's marker template (which
// carries the trigger volume); without the feature it stays an inert node.
class Checkpoints : public CoreBehaviour {
public:
    bool isPass = false;
    engine::Ref<engine::Animator> anim;

    // The character's track axis and yaw when it passed here, so that a
    // revive faces the way the run went (a turn taken before this point is
    // never taken again). Run state, not designer data.
    bool hasPassPose = false;
    bool passVerti = true;
    float passYaw = 0.0f;

    Checkpoints() = default;
    Checkpoints(const Checkpoints& other);

    void Visit(engine::FieldVisitor& v) override;

    bool IsPass() const { return isPass; }
    void SetIsPass(bool value) { isPass = value; }
    void PassCheckpoint();
    void InstantiatePrefab();
    void RememberPassPose(bool verti, float yaw) {
        hasPassPose = true;
        passVerti = verti;
        passYaw = yaw;
    }

protected:
    void OnStart() override;
};

}  // namespace game
