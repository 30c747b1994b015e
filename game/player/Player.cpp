/*
 * Connects the character's parts and turns events from the track into state, animation and
 * movement. OnCreate finds the animator, sets up the mover and the richness part, then subscribes
 * to the handlers' events; Go starts the run. The finish and loss reactions set flags that
 * MovePlayer reads each step and report through the two callbacks, while slot machines and AI
 * catches can ask it to wait. Revive undoes a loss, and the shop mode runs a routine of its own
 * that cycles through the richness levels.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "game/player/AIHandler.h"
#include "game/player/CheckpointsHandler.h"
#include "game/player/MovePlayer.h"
#include "game/player/PlayerGauge.h"
#include "game/player/RichManagePlayer.h"
#include "game/player/SlotMachineHandler.h"
#include "game/player/SwerveXInputHandler.h"
#include "game/player/VisualPlayerRichPoor.h"
#include "game/player/WinHandler.h"
#include "game/run/Checkpoints.h"
#include "game/run/CoreDef.h"
#include "game/run/RunFeatures.h"
#include "game/track/AIBase.h"
#include "game/track/SlotMachine.h"
#include "game/track/WinZone.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/fx/FX.h"
#include "toolkit/haptics/VibrationManager.h"

namespace game {

engine::Animator* Player::Anim() const { return anim_.Get(); }

// Copies designer fields only: a fresh copy has no animator yet, and its run, loss, win and shop
// flags are false.
Player::Player(const Player& other)
    : CoreBehaviour(other),
      visualCont(other.visualCont),
      movePlayer(other.movePlayer),
      richManagePlayer(other.richManagePlayer),
      winHandler(other.winHandler),
      aIsHandler(other.aIsHandler),
      slotMachineHandler(other.slotMachineHandler),
      checkpointsHandler(other.checkpointsHandler),
      shopModeChangeRichDelay(other.shopModeChangeRichDelay),
      shopChangeStateFx(other.shopChangeStateFx) {}

void Player::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "visualCont", visualCont);
    engine::Field(v, "movePlayer", movePlayer);
    engine::Field(v, "richManagePlayer", richManagePlayer);
    engine::Field(v, "winHandler", winHandler);
    engine::Field(v, "aIsHandler", aIsHandler);
    engine::Field(v, "slotMachineHandler", slotMachineHandler);
    engine::Field(v, "checkpointsHandler", checkpointsHandler);
    engine::Field(v, "shopModeChangeRichDelay", shopModeChangeRichDelay);
    engine::Field(v, "shopChangeStateFx", shopChangeStateFx);
}

void Player::OnCreate() {
    // Looked up before the Setup calls, because MovePlayer::Setup already writes an animator flag
    // through Anim().
    if (visualCont) anim_ = visualCont->Owner().GetComponentInChildren<engine::Animator>(engine::Search{true, true});
    if (!anim_) engine::Log::Warning("Player: no animation controller below visualCont", this);

    if (movePlayer) movePlayer->Setup(*this);
    if (richManagePlayer) richManagePlayer->Setup(*this);
    SetGaugeActive(false);

    if (winHandler) winHandler->onTryPassDoor.Add(this, [this](WinZone& zone) { OnTryPassDoor(zone); });
    if (richManagePlayer) richManagePlayer->onLose.Add(this, [this] { OnLose(); });
    if (aIsHandler) aIsHandler->onAIDisable.Add(this, [this](AIBase& ai) { OnAIDisable(ai); });
    if (slotMachineHandler)
        slotMachineHandler->onUseSlotMachine.Add(this, [this](SlotMachine& machine) { OnUseSlotMachine(machine); });
}

void Player::SetGaugeActive(bool active) {
    if (!richManagePlayer) return;
    if (VisualPlayerRichPoor* visual = richManagePlayer->visualPlayerRichPoor.Get())
        if (PlayerGauge* gauge = visual->playerGauge.Get()) gauge->ActiveGauge(active);
}

void Player::Go() {
    if (movePlayer) movePlayer->Go();
    if (richManagePlayer) richManagePlayer->Go();
    started_ = true;
}

// These flags stay on until they are cleared, so a loss, a slot machine or a catch clears them
// before it sets its own animation. "Flying" is left out because MovePlayer::ActiveUmbrella drives
// it.
void Player::SetAllBoolAnimFalse() {
    if (!anim_) return;
    for (const char* flag : {"bad", "good", "pickpocket", "SlotMachineWin_Top", "SlotMachineLose_Top", "pickpocket_Top"})
        anim_->SetBool(flag, false);
}

void Player::OnTryPassDoor(WinZone& zone) {
    SetGaugeActive(false);
    SwerveXInputHandler* swerve = movePlayer ? movePlayer->swerveInput.Get() : nullptr;
    if (swerve) {
        if (zone.moveActive) swerve->ActiveControl(true);
        else swerve->InputCancel();
    }

    CoreDef* def = GetCoreDef();
    const int rich = richManagePlayer ? richManagePlayer->RichPoor() : 0;
    // A gate lets the character through only if it is not the millionaire one and the richness
    // reaches its doorLevel. Without a CoreDef the level can't be checked, so the character stops
    // at the gate.
    if (!zone.millionaire && def && def->HaveMinLevelRich(zone.doorLevel, rich)) {
        if (!zone.moveActive && anim_) anim_->SetBool("good", true);
        if (winHandler) winHandler->PassZone();
        return;
    }

    // The character stops in this zone.
    win_ = true;
    if (anim_) {
        anim_->SetFloat("Speed", 0.0f);
        anim_->SetTrigger("Win");
    }
    SetGaugeActive(false);
    toolkit::VibrationManager::Vibrate(toolkit::VibrationType::BIG);

    // Without Final_Momentum, reaching the millionaire level is enough for the best win, and
    // WinMillionaire makes an extra PassZone call before WinZone runs. With it, only stopping in
    // the millionaire zone counts.
    if (!IsRunFeatureActive(toolkit::ABFeatures::Final_Momentum)) {
        if (def && def->HaveMinLevelRich(CoreDef::kMillionaire, rich)) WinMillionaire();
    } else {
        bestWin_ = zone.millionaire;
    }

    if (winHandler) winHandler->WinZone();
    // Asked after the PassZone and WinZone calls, so the multiplier comes from the last zone
    // WinHandler holds by then; the gate touched here is the fallback.
    WinZone* last = winHandler ? winHandler->LastWinZone() : nullptr;
    onWin(last ? last->multCurency : zone.multCurency);
}

void Player::WinMillionaire() {
    bestWin_ = true;
    if (winHandler) winHandler->PassZone();
}

void Player::OnLose() {
    if (isDie_) return;  // already down: one loss per fall
    // Set before the callback, so a listener already sees the character as down; from here on
    // MovePlayer holds the speed at 0.
    isDie_ = true;
    SetAllBoolAnimFalse();
    if (anim_) {
        // A slot result still waiting to play must not stand the character up mid-fall.
        anim_->ResetTrigger("SlotMachineWin");
        anim_->ResetTrigger("SlotMachineLose");
        anim_->SetFloat("Speed", 0.0f);
        anim_->SetTrigger("Lose");
    }
    onLose();
    SetGaugeActive(false);
    toolkit::VibrationManager::Vibrate(toolkit::VibrationType::BIG);
}

void Player::OnUseSlotMachine(SlotMachine& slotMachine) {
    const bool won = richManagePlayer ? slotMachine.UseSlotMachine(*richManagePlayer) : false;
    SetAllBoolAnimFalse();
    // With No_Break_Walk_Event a flag shows the result while the character keeps running;
    // otherwise a trigger plays it and movement waits for the machine's time.
    if (IsRunFeatureActive(toolkit::ABFeatures::No_Break_Walk_Event)) {
        if (anim_) anim_->SetBool(won ? "SlotMachineWin_Top" : "SlotMachineLose_Top", true);
        return;
    }
    if (anim_) anim_->SetTrigger(won ? "SlotMachineWin" : "SlotMachineLose");
    if (movePlayer) movePlayer->WaitBeforeMove(slotMachine.TimeWaitBeforeMove);
}

void Player::OnAIDisable(AIBase& ai) {
    if (!richManagePlayer) return;
    engine::Rigidbody* body = movePlayer ? movePlayer->body.Get() : nullptr;
    if (!ai.PlayerIsCatch(*richManagePlayer, body)) return;  // refused: the run goes on untouched
    SetAllBoolAnimFalse();
    if (IsRunFeatureActive(toolkit::ABFeatures::No_Break_Walk_Event)) {
        if (anim_) anim_->SetBool(ai.isPhotographer ? "SlotMachineWin_Top" : "pickpocket_Top", true);
        return;
    }
    if (anim_) anim_->SetBool(ai.isPhotographer ? "SlotMachineWin" : "pickpocket", true);
    if (movePlayer) movePlayer->WaitBeforeMove(ai.TimeWaitBeforeMove);
}

void Player::Revive() {
    engine::Transform& root = GetTransform();
    // With no checkpoint and the Checkpoints feature off, the root stays where it fell and the
    // track axis is left alone.
    Checkpoints* checkpoint = checkpointsHandler ? checkpointsHandler->LastCheckpoint() : nullptr;
    if (checkpoint) {
        // Back on the road as it ran there: the heading and axis the character
        // had when it passed, so a turn taken before it is not needed again.
        const engine::Transform& cp = checkpoint->GetTransform();
        // Without a recorded pass pose, the checkpoint's own rotation is used and the axis flag
        // below falls back to true.
        const glm::quat rotation = checkpoint->hasPassPose ? engine::MathUtil::Euler(0.0f, checkpoint->passYaw, 0.0f) : cp.Rotation();
        root.SetPositionAndRotation(cp.Position(), rotation);
        if (movePlayer) movePlayer->RestoreTrackAxis(checkpoint->hasPassPose ? checkpoint->passVerti : true);
    } else if (IsRunFeatureActive(toolkit::ABFeatures::Checkpoints)) {
        // The start counts as a checkpoint at the origin, along +z.
        root.SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (movePlayer) movePlayer->RestoreTrackAxis(true);
    }

    if (movePlayer) movePlayer->Revive();
    // Cleared before the richness part revives, since OnLose ignores a loss while the flag is set.
    isDie_ = false;
    if (anim_) anim_->SetTrigger("Revive");
    if (richManagePlayer) richManagePlayer->Revive();
    SetGaugeActive(true);
}

void Player::ShopSkinMode() {
    shopMode_ = true;
    if (anim_) anim_->SetTrigger("ShopSkinMode");
    StartRoutine(ShopModeRountine());
}

void Player::ExitShopSkinMode() {
    shopMode_ = false;
    if (anim_) anim_->SetTrigger("ExitShopSkinMode");
    CoreDef* def = GetCoreDef();
    if (richManagePlayer && def) richManagePlayer->SetRichPoorValue(def->player.richValueStart, true);
    // The shop loop has no exit of its own once it is cycling, so it is ended from here.
    StopAllRoutines();
}

engine::Routine Player::ShopModeRountine() {
    CoreDef* def = GetCoreDef();
    if (!def || !richManagePlayer) co_return;
    std::vector<int> keys;
    for (const auto& entry : def->textByRich) keys.push_back(entry.first);
    // Sorted so that the display climbs through the levels whatever order textByRich keeps. The
    // empty check that follows protects the indexing and the modulo in the loop.
    std::sort(keys.begin(), keys.end());
    if (keys.empty()) {
        engine::Log::Warning("Player: textByRich has no level for the shop display", this);
        co_return;
    }
    std::size_t index = 0;
    while (true) {
        // Shows a value one above each key: keys 0, 25 and 50 give 1, 26, 51 and then 1 again. The
        // part is checked again because it can go away during a wait.
        if (richManagePlayer) richManagePlayer->SetRichPoorValue(keys[index] + 1, true);
        toolkit::FX::TryPlayInstance(shopChangeStateFx.Get(), &GetTransform());
        // A delay of 0 or less still waits a frame; without any wait the endless loop would never
        // hand control back.
        if (shopModeChangeRichDelay > 0) co_await engine::WaitSeconds(shopModeChangeRichDelay);
        else co_await engine::NextFrame();
        index = (index + 1) % keys.size();
    }
}

}  // namespace game
