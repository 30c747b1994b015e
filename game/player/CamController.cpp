/*
 * Eases the rig toward a goal node in each fixed step and copies the character's rotation, while
 * animator flags and triggers select the framing. Follow picks the goal: the room or house in
 * house mode, otherwise the character's lateral mover, with the character itself as the fallback.
 * EnterHouseMode saves the current fog, subscribes to room changes and fades to the house fog;
 * ExitHouse fades back to the saved values and unsubscribes. The house controller is held as a raw
 * pointer, so it is reached through HouseController(), which checks its owner first.
 */
#include "game/player/CamController.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/SmoothDamp.h"
#include "engine/render/RenderSettings.h"
#include "engine/serial/FieldVisitor.h"
#include "game/app/AppController.h"
#include "game/meta/House.h"
#include "game/meta/HouseBuildingController.h"
#include "game/meta/Room.h"
#include "game/player/MovePlayer.h"
#include "game/player/Player.h"
#include "game/run/RunFeatures.h"
#include "toolkit/ab/ABFeatures.h"

namespace game {

// Copies the designer fields and the animator reference. The follow target, velocity, house mode,
// saved fog and room listener start at their defaults, so a copy needs its own target before
// Follow moves it.
CamController::CamController(const CamController& other)
    : engine::Component(other),
      smoothTime(other.smoothTime),
      houseSmoothTime(other.houseSmoothTime),
      followTargetOnX(other.followTargetOnX),
      smoothFogDuration(other.smoothFogDuration),
      houseFogStartDist(other.houseFogStartDist),
      houseFogEndDist(other.houseFogEndDist),
      anim(other.anim) {}

void CamController::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "smoothTime", smoothTime);
    engine::Field(v, "houseSmoothTime", houseSmoothTime);
    engine::Field(v, "followTargetOnX", followTargetOnX);
    engine::Field(v, "smoothFogDuration", smoothFogDuration);
    engine::Field(v, "houseFogStartDist", houseFogStartDist);
    engine::Field(v, "houseFogEndDist", houseFogEndDist);
    engine::Field(v, "anim", anim);
}

void CamController::Warmup() {
    // Jumps straight to the character; otherwise the first follow steps would glide in from the
    // old position.
    if (Player* target = followTarget.Get()) GetTransform().SetPosition(target->GetTransform().Position());
    // SmoothDamp keeps its speed here between calls. A leftover value would push the rig off the
    // spot it was just placed on.
    posVelocity_ = glm::vec3(0.0f);
    if (anim) {
        anim->SetBool("HouseMode", false);
        anim->SetBool("RoomMode", false);
        anim->SetTrigger("Reset");
        anim->SetFloat("CamNew", IsRunFeatureActive(toolkit::ABFeatures::New_Game_Cam) ? 1.0f : 0.0f);
    }
    ExitHouse();
}

void CamController::SetTarget(Player* target) { followTarget = target; }

void CamController::Go() {
    if (anim) anim->SetTrigger("Go");
}

void CamController::Win(bool best) {
    if (!anim) return;
    // Set before the trigger, so the flag is already in place when the Win transition is
    // evaluated.
    anim->SetBool("BestWin", best);
    anim->SetTrigger("Win");
}

void CamController::GameOver() {
    if (anim) anim->SetTrigger("GameOver");
}

void CamController::Revive() {
    if (anim) anim->SetTrigger("Revive");
}

void CamController::OnFixedStep() { Follow(engine::Time::DeltaTime()); }

void CamController::Follow(float dt) {
    Player* target = followTarget.Get();
    if (!target) return;
    const engine::Transform* node = HouseFollowNode();
    // Chosen before the fallback below fills node, because a null node is what tells the two modes
    // apart. House mode without a current house therefore follows the character with smoothTime.
    const float smoothing = node ? houseSmoothTime : smoothTime;
    if (!node) {
        MovePlayer* move = target->movePlayer.Get();
        engine::SceneObject* lateral = move ? move->toMove.Get() : nullptr;
        node = lateral ? &lateral->GetTransform() : &target->GetTransform();
    }
    glm::vec3 goal = node->Position();
    // This holds for house and room nodes too: with followTargetOnX off, a camera point at x = 3
    // is followed at x = 0.
    if (!followTargetOnX) goal.x = 0.0f;
    engine::Transform& rig = GetTransform();
    rig.SetPosition(engine::SmoothDamp(rig.Position(), goal, posVelocity_, smoothing,
                                       std::numeric_limits<float>::infinity(), dt));
    // The character's yaw even in house mode: the framings are built around it.
    rig.SetRotation(target->GetTransform().Rotation());
}

// Null before the first entry, after DetachHouse and once the owner is gone, so callers need a
// single null check.
HouseBuildingController* CamController::HouseController() const {
    return houseOwner_ ? houseBuildingController_ : nullptr;
}

// The most specific node wins: the room's camera point, then the room itself, then the house. Null
// sends Follow back to the character.
const engine::Transform* CamController::HouseFollowNode() const {
    if (!houseMode_) return nullptr;
    HouseBuildingController* controller = HouseController();
    House* house = controller ? controller->CurrentHouse.Get() : nullptr;
    if (!house) return nullptr;
    if (Room* room = controller->CurrentRoom.Get()) {
        if (engine::Transform* point = room->camPos.Get()) return point;
        return &room->GetTransform();
    }
    return &house->GetTransform();
}

void CamController::EnterHouseMode(HouseBuildingController* houseController) {
    // A second entry only changes the controller: the level's fog stays the
    // one to come back to, and the room listener is attached once.
    if (houseController != HouseController()) {
        // Must come before the new pointer is stored, since DetachHouse unsubscribes through the
        // stored controller and then clears it.
        DetachHouse();
        if (houseController) {
            houseBuildingController_ = houseController;
            houseOwner_ = &houseController->app;
            roomChangedListener_ = houseController->onRoomChanged.Add(this, [this] { OnRoomChanged(); });
        }
    }
    if (!houseMode_) {
        houseMode_ = true;
        if (anim) anim->SetBool("HouseMode", true);
        // Saved before the fade starts: StartFogChange reads both values, and FogChange then
        // overwrites the live settings.
        const engine::RenderSettings& fog = engine::RenderSettings::Current();
        fogEndDistanceBefore_ = fog.fogEnd;
        fogStartDistanceBefore_ = fog.fogStart;
        StartFogChange(true);
    }
    // Called by hand so that RoomMode matches a room already selected at entry, without waiting
    // for the next change.
    OnRoomChanged();
}

void CamController::OnRoomChanged() {
    HouseBuildingController* controller = HouseController();
    if (anim) anim->SetBool("RoomMode", controller && controller->CurrentRoom);
}

void CamController::DetachHouse() {
    // Going through HouseController() means a controller whose owner is gone is not touched; its
    // pointer is just dropped.
    if (HouseBuildingController* controller = HouseController()) controller->onRoomChanged.Remove(roomChangedListener_);
    houseBuildingController_ = nullptr;
    houseOwner_ = nullptr;
}

void CamController::ExitHouse() {
    // Tested before the flag is cleared. Outside house mode no fade starts, so saved distances
    // that were never filled in are not applied as fog.
    if (houseMode_) StartFogChange(false);
    DetachHouse();
    houseMode_ = false;
    if (anim) {
        anim->SetBool("HouseMode", false);
        anim->SetBool("RoomMode", false);
    }
}

void CamController::ShopCam(const std::string& trigger) {
    if (!anim) return;
    // Clears an ExitShop request that no transition has consumed, which could otherwise end the
    // new shop framing at once.
    anim->ResetTrigger("ExitShop");
    anim->SetTrigger(trigger);
}

void CamController::ExitShop() {
    if (anim) anim->SetTrigger("ExitShop");
}

void CamController::StartFogChange(bool entering) {
    if (entering)
        StartRoutine(FogChange(fogStartDistanceBefore_, houseFogStartDist, fogEndDistanceBefore_, houseFogEndDist));
    else
        StartRoutine(FogChange(houseFogStartDist, fogStartDistanceBefore_, houseFogEndDist, fogEndDistanceBefore_));
}

// Progress comes from the time left: with a duration of 0.5, 0.2 s after the start 0.3 s remain
// and t = 1 - 0.3 / 0.5 = 0.4. A duration of zero or less skips the loop, and with it the
// division, and applies the target at once.
engine::Routine CamController::FogChange(float fromStart, float toStart, float fromEnd, float toEnd) {
    // Copied so that editing the field during a fade cannot make t jump.
    const float duration = smoothFogDuration;
    const float endTime = engine::Time::GameTime() + duration;
    while (duration > 0 && engine::Time::GameTime() <= endTime) {
        const float t = 1.0f - (endTime - engine::Time::GameTime()) / duration;
        engine::RenderSettings& fog = engine::RenderSettings::Current();
        fog.fogStart = engine::MathUtil::Lerp(fromStart, toStart, t);
        fog.fogEnd = engine::MathUtil::Lerp(fromEnd, toEnd, t);
        co_await engine::EndOfFrame();
    }
    engine::RenderSettings& fog = engine::RenderSettings::Current();
    // The last pass usually stops a little short of t = 1, so the exact target is written here.
    fog.fogStart = toStart;
    fog.fogEnd = toEnd;
}

}  // namespace game
