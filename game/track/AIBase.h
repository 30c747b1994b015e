#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/run/CoreBehaviour.h"
#include "toolkit/audio/SFX.h"

namespace engine {
class Animator;
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace game {

class CoreController;
class MovingPlatforme;
class RichManagePlayer;

// A figure on the track, a pickpocket or a photographer. It reacts once when
// the character runs into it: a character rich enough gets its money change
// (a theft or a fee), a poorer one is refused and loses nothing. It may ride
// a moving platform; a revive under "Checkpoints" sets it up again.
class AIBase : public CoreBehaviour {
public:
    AIBase() = default;
    // Designer fields only; a copy sets itself up at its own creation.
    AIBase(const AIBase& other);

    void Visit(engine::FieldVisitor& v) override;

    // The figure's verdict on the character: true when it catches it (the
    // money change is applied), false when it refuses. Reacts once either way.
    bool PlayerIsCatch(RichManagePlayer& richManagePlayer, engine::Rigidbody* body);
    // Stops walking (its platform stopped).
    void StopAI();
    void SetDirLookAt(const glm::vec3& dir);
    void OnRevive();

    bool IsActive() const { return isActive_; }
    // It walks with its platform: the platform slides or rotates.
    bool RidesPlatform() const;

    // Designer fields.
    bool isPhotographer = false;
    float TimeWaitBeforeMove = 1.0f;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::SceneObject> visual;
    engine::Ref<MovingPlatforme> movingPlatforme;  // "MovingPlatforme" in data
    toolkit::SFX soundFX;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SetSpeed(float value);

    bool isActive_ = false;
    engine::Ref<CoreController> coreController_;
    engine::ListenerId reviveListener_ = 0;
    glm::vec3 startRot_{0.0f};
    glm::vec3 inverseStartRot_{0.0f};
};

}  // namespace game
