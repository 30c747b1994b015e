#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class AppController;
class Player;
class HouseBuildingController;

// The camera rig: follows the character's lateral mover in every physics step
// and copies its yaw; framings are states of the rig's animation controller,
// driven by the flags and triggers below.
class CamController : public engine::Component {
public:
    CamController() = default;
    CamController(const CamController& other);

    void Visit(engine::FieldVisitor& v) override;

    void Warmup();
    void SetTarget(Player* target);
    void Go();
    void Win(bool best);
    void GameOver();
    void Revive();
    // House framing: the rig follows the house, or the selected room's camera
    // point, with houseSmoothTime. A second entry only changes the controller.
    void EnterHouseMode(HouseBuildingController* houseController);
    void ExitHouse();
    void OnRoomChanged();
    void ShopCam(const std::string& trigger);
    void ExitShop();

    bool HouseMode() const { return houseMode_; }
    // The house controller while in house mode, or none.
    HouseBuildingController* HouseController() const;
    // One follow step; the physics step calls it.
    void Follow(float dt);

    // Designer fields.
    float smoothTime = 0.2f;
    float houseSmoothTime = 0.2f;
    bool followTargetOnX = false;
    float smoothFogDuration = 0.5f;
    float houseFogStartDist = 50.0f;
    float houseFogEndDist = 50.0f;
    engine::Ref<engine::Animator> anim;

    engine::Ref<Player> followTarget;

protected:
    void OnFixedStep() override;

private:
    engine::Routine FogChange(float fromStart, float toStart, float fromEnd, float toEnd);
    void StartFogChange(bool entering);
    // What the rig follows in house mode, or none outside it (or without a house).
    const engine::Transform* HouseFollowNode() const;
    void DetachHouse();

    glm::vec3 posVelocity_{0};
    bool houseMode_ = false;
    // Plain object owned by the application controller, which outlives the rig's use of it.
    // The controller is a plain object of the application controller: it is
    // used only while its owner is alive.
    HouseBuildingController* houseBuildingController_ = nullptr;
    engine::Ref<AppController> houseOwner_;
    engine::ListenerId roomChangedListener_{};
    float fogEndDistanceBefore_ = 0, fogStartDistanceBefore_ = 0;
};

}  // namespace game
