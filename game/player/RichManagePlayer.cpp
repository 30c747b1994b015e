/*
 * Keeps the shown richness apart from its target and moves the first toward the second. Pickups
 * move the target at once, while continuous zones set a sign that OnUpdate turns into gradual
 * target movement. OnUpdate then steps the shown value, and ForceRichPoorValue hands it to the
 * animator, the movement speed, the outfit and the gauge before checking for the loss at 0. Setup
 * must run first: it stores the player and attaches the contact callbacks, and without a player
 * OnUpdate returns at once.
 */
#include "game/player/RichManagePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "game/player/ContinuePickUpHandler.h"
#include "game/player/MovePlayer.h"
#include "game/player/PickUpItemHandler.h"
#include "game/player/Player.h"
#include "game/player/PlayerGauge.h"
#include "game/player/ThresholdRichHandler.h"
#include "game/player/VisualPlayerRichPoor.h"
#include "game/run/CoreDef.h"
#include "game/run/RunFeatures.h"
#include "game/track/ConutinuePickUpZone.h"
#include "game/track/PickUpItem.h"
#include "game/track/ThresholdRichZone.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/fx/FX.h"
#include "toolkit/haptics/VibrationManager.h"

namespace game {

Player* RichManagePlayer::GetPlayer() const { return player_.Get(); }

// Copies the designer fields but leaves the player, the richness state and the three outgoing
// callbacks at their defaults, so a copy needs its own Setup and its own listeners.
RichManagePlayer::RichManagePlayer(const RichManagePlayer& other)
    : CoreBehaviour(other),
      visualPlayerRichPoor(other.visualPlayerRichPoor),
      pickUpItemHandler(other.pickUpItemHandler),
      continuePickUpHandler(other.continuePickUpHandler),
      thresholdRichHandler(other.thresholdRichHandler),
      fxGainContinue(other.fxGainContinue),
      fxLooseContinue(other.fxLooseContinue),
      fxGainPickUp(other.fxGainPickUp),
      fxLoosePickUp(other.fxLoosePickUp),
      spawnFx(other.spawnFx),
      GoodCloth(other.GoodCloth),
      BadCloth(other.BadCloth) {}

void RichManagePlayer::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "VisualPlayerRichPoor", visualPlayerRichPoor);
    engine::Field(v, "pickUpItemHandler", pickUpItemHandler);
    engine::Field(v, "continuePickUpHandler", continuePickUpHandler);
    engine::Field(v, "thresholdRichHandler", thresholdRichHandler);
    engine::Field(v, "fxGainContinue", fxGainContinue);
    engine::Field(v, "fxLooseContinue", fxLooseContinue);
    engine::Field(v, "fxGainPickUp", fxGainPickUp);
    engine::Field(v, "fxLoosePickUp", fxLoosePickUp);
    engine::Field(v, "spawnFx", spawnFx);
    engine::Field(v, "GoodCloth", GoodCloth);
    engine::Field(v, "BadCloth", BadCloth);
}

void RichManagePlayer::Setup(Player& p) {
    if (continuePickUpHandler) continuePickUpHandler->Setup();
    // Stored before the first ForceRichPoorValue, which reaches the animator and the movement
    // through player_.
    player_ = &p;

    const CoreDef* def = GetCoreDef();
    const int start = def ? def->player.richValueStart : 0;
    // Target and shown value start equal, so there is nothing to walk until a pickup or zone
    // changes the target.
    targetRichPoor_ = tmpTargetRichPoor_ = start;
    ForceRichPoorValue(start, true);

    if (pickUpItemHandler) pickUpItemHandler->onPickUpItem.Add(this, [this](PickUpItem& item) { OnPickUpItem(item); });
    if (continuePickUpHandler) {
        continuePickUpHandler->onEnterContinueItem.Add(this,
                                                       [this](ConutinuePickUpZone& zone) { OnEnterContinueItem(zone); });
        continuePickUpHandler->onExitContinueItem.Add(this, [this] { OnExitContinueItem(); });
    }
    if (thresholdRichHandler)
        thresholdRichHandler->onThresholdZone.Add(this, [this](ThresholdRichZone& zone) { OnThresholdZone(zone); });
    if (visualPlayerRichPoor) visualPlayerRichPoor->onChangeCloth.Add(this, [this](bool good) { OnChangeCloth(good); });

    StopContinueFx();
}

void RichManagePlayer::Go() {
    if (!visualPlayerRichPoor) return;
    if (PlayerGauge* gauge = visualPlayerRichPoor->playerGauge.Get()) gauge->ActiveGauge(true);
    // Pushes the current value again once the gauge is switched on, so it opens on the right
    // amount.
    visualPlayerRichPoor->ForceGaugeValue(richPoor_);
}

void RichManagePlayer::Revive() {
    const CoreDef* def = GetCoreDef();
    // An absolute game time. Without a def the deadline is now, and the strict comparison in
    // Protected gives no protection.
    protectedUntil_ = engine::Time::GameTime() + (def ? def->reviveProtectionDuration : 0.0f);
    const int start = def ? def->player.richValueStart : 0;
    targetRichPoor_ = tmpTargetRichPoor_ = start;
    ForceRichPoorValue(start, true);
}

bool RichManagePlayer::Protected() const { return protectedUntil_ > engine::Time::GameTime(); }

// Without force just the targets change. This method does not raise needUpdateTargetRichPoor_, so
// unless a walk is already under way the shown value waits for the next pickup or zone.
void RichManagePlayer::SetRichPoorValue(int value, bool force) {
    targetRichPoor_ = tmpTargetRichPoor_ = value;
    if (force) ForceRichPoorValue(value, true);
}

void RichManagePlayer::LooseOrWinMoneyWithFx(int v, bool specialEndLevel) {
    if (v == 0) return;
    if (v < 0 && Protected()) return;  // dropped whole: no effect, no score, no popup

    toolkit::FX::TryPlayInstance(v < 0 ? fxLoosePickUp.Get() : fxGainPickUp.Get(), spawnFx.Get());
    // Lets OnUpdate walk the shown value; this method moves the target alone, and the loss at 0 is
    // decided when the value is applied.
    needUpdateTargetRichPoor_ = true;

    std::int64_t score;
    if (specialEndLevel) {
        // End-of-level pickups go past the top of the scale, never under 0:
        // a negative richness would be a negative score at the finish.
        targetRichPoor_ = std::max(0, targetRichPoor_ + v);
        tmpTargetRichPoor_ = std::max(0, tmpTargetRichPoor_ + v);
        score = tmpTargetRichPoor_;
    } else {
        const CoreDef* def = GetCoreDef();
        const int maxRich = def ? def->player.maxValueRich : 100;
        // Adds to the target rather than the shown value, so quick pickups add up before the walk
        // catches up. With a top of 100, 95 plus 10 becomes 100 and 5 minus 10 becomes 0. The
        // inner max keeps the bounds of clamp in order if maxRich is negative.
        targetRichPoor_ = tmpTargetRichPoor_ = std::clamp(targetRichPoor_ + v, 0, std::max(0, maxRich));
        score = targetRichPoor_;
    }
    onUpdateScore(score);
    // Reports the full amount of the pickup, even where the clamp cut the change of the target.
    onChangeMoney(static_cast<float>(v));
    toolkit::VibrationManager::Vibrate(toolkit::VibrationType::SMALL);
}

// Passing the target lands exactly on it. With speed 20 and a frame of 0.25 the step is 5, so 12
// walks toward 4 as 7 (true), then 4 (false).
bool RichManagePlayer::NeedUpdate(int target, float speed, int& value, float deltaTime) {
    // Whole units per frame, truncated toward zero.
    const int step = static_cast<int>(deltaTime * speed);
    if (value > target) {
        value -= step;
        if (value <= target) {
            value = target;
            return false;
        }
        return true;
    }
    if (value < target) {
        value += step;
        if (value >= target) {
            value = target;
            return false;
        }
        return true;
    }
    return true;  // equal: keeps re-applying, which lets a loss at 0 end the run
}

void RichManagePlayer::OnUpdate() {
    Player* p = player_.Get();
    // Richness stands still before the run starts and after death, even with a zone sign or a walk
    // pending.
    if (!p || !p->Started() || p->IsDie()) return;
    const CoreDef* def = GetCoreDef();
    if (!def) return;
    const float dt = engine::Time::DeltaTime();
    const int maxRich = def->player.maxValueRich;

    // Runs before the walk below, so the shown value heads for this frame's target rather than the
    // last one.
    if (needUpdateContinueRichPoor_ != 0) {
        needUpdateTargetRichPoor_ = true;
        // A gain zone drives the target to the top of the scale, a loss zone to 0.
        const int end = needUpdateContinueRichPoor_ > 0 ? maxRich : 0;
        // The def value is a share of the scale per second: 0.5 on a scale of 100 gives 50 units a
        // second.
        const float speed = std::trunc(def->player.speedIncValueOnZone * static_cast<float>(maxRich));
        const int before = targetRichPoor_;
        NeedUpdate(end, speed, targetRichPoor_, dt);
        // No movement, as when the target already sits at the end of the scale, silences the zone
        // effects while the sign stays set.
        if (targetRichPoor_ == before) StopContinueFx();
        // Reported in richness units, as pickups are.
        onChangeMoney(static_cast<float>(targetRichPoor_ - before));
    }

    if (needUpdateTargetRichPoor_) {
        const float speed = std::trunc(def->player.SpeedRichPoorValue * static_cast<float>(maxRich));
        // The answer becomes the flag for the next frame. On arrival it turns false, yet the value
        // is still applied once below, so the final amount reaches the visuals and the loss check.
        needUpdateTargetRichPoor_ = NeedUpdate(targetRichPoor_, speed, richPoor_, dt);
        ForceRichPoorValue(richPoor_, false);
    }
}

void RichManagePlayer::ForceRichPoorValue(int value, bool init) {
    richPoor_ = value;
    const CoreDef* def = GetCoreDef();
    const int maxRich = def ? def->player.maxValueRich : 100;
    // Share of the scale, so 40 of 100 gives 0.4. It can exceed 1 after end-of-level pickups, and
    // a zero scale gives 0 instead of a division by zero.
    const float n = maxRich != 0 ? static_cast<float>(value) / static_cast<float>(maxRich) : 0.0f;

    Player* p = player_.Get();
    if (p) {
        if (engine::Animator* anim = p->Anim()) anim->SetFloat("Rich", n);
        if (MovePlayer* move = p->movePlayer.Get()) move->ChangeSpeedRatio(n);
    }
    if (visualPlayerRichPoor) visualPlayerRichPoor->UpdateRichPoorValue(richPoor_, init, true);
    PlayerGauge* gauge = visualPlayerRichPoor ? visualPlayerRichPoor->playerGauge.Get() : nullptr;
    // One unit below the top already counts as full: 99 on a scale of 100.
    if (gauge) gauge->ActiveMax(richPoor_ >= maxRich - 1);

    // True only when def exists, which is why the branches below can read def without another
    // check.
    const bool gameOverAt0 = def && def->player.gameOverAt0;
    if (richPoor_ > 0 || !gameOverAt0) {
        nextGameOver_ = false;
        if (gauge) gauge->ActiveDanger(false);
    } else if (!def->player.ifGameoverWaitOneMoreErrorAt0 || nextGameOver_) {
        // Reached at once when no extra mistake is granted, or when an earlier application at 0
        // has armed nextGameOver_.
        onLose();
    } else if (IsRunFeatureActive(toolkit::ABFeatures::Die_At_0)) {
        onLose();
    } else {
        // Armed: the next application at 0 loses, one above 0 disarms.
        nextGameOver_ = true;
        if (gauge) gauge->ActiveDanger(true);
    }
}

void RichManagePlayer::OnPickUpItem(PickUpItem& item) { LooseOrWinMoneyWithFx(item.Value(), item.specialPickupEnd); }

void RichManagePlayer::OnThresholdZone(ThresholdRichZone& zone) {
    // Judged on the shown value, whatever the target is.
    if (richPoor_ < zone.thresholdToPass) {
        zone.TryTakeThePass(false);
        onLose();
    } else {
        zone.TryTakeThePass(true);
    }
}

// The last zone entered decides the sign OnUpdate reads. Every type other than Rich counts as a
// loss, and each branch stops the opposite effect so that crossing from one zone into another does
// not leave both playing.
void RichManagePlayer::OnEnterContinueItem(ConutinuePickUpZone& zone) {
    if (zone.typeItem == TypeItem::Rich) {
        if (fxGainContinue) fxGainContinue->PlayParticles();
        if (fxLooseContinue) fxLooseContinue->StopParticles();
        needUpdateContinueRichPoor_ = 1;
    } else {
        if (fxGainContinue) fxGainContinue->StopParticles();
        if (fxLooseContinue) fxLooseContinue->PlayParticles();
        needUpdateContinueRichPoor_ = -1;
    }
}

void RichManagePlayer::OnExitContinueItem() {
    StopContinueFx();
    // Stops the target from drifting further; the shown value still walks the distance left to it.
    needUpdateContinueRichPoor_ = 0;
}

void RichManagePlayer::StopContinueFx() {
    if (fxGainContinue) fxGainContinue->StopParticles();
    if (fxLooseContinue) fxLooseContinue->StopParticles();
}

void RichManagePlayer::OnChangeCloth(bool good) {
    Player* p = player_.Get();
    // Without a player the sound plays at this object's own transform.
    engine::Transform* at = p ? &p->GetTransform() : &GetTransform();
    (good ? GoodCloth : BadCloth).Play(at);
    if (p && p->Anim()) {
        // Both flags are written on each change, so they stay opposite.
        p->Anim()->SetBool("bad", !good);
        p->Anim()->SetBool("good", good);
    }
}

}  // namespace game
