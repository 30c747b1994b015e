#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/run/CoreBehaviour.h"
#include "toolkit/audio/SFX.h"

namespace engine {
class Transform;
}

namespace toolkit {
class FX;
}

namespace game {

class Player;
class VisualPlayerRichPoor;
class PickUpItemHandler;
class ContinuePickUpHandler;
class ThresholdRichHandler;
class PickUpItem;
class ConutinuePickUpZone;
class ThresholdRichZone;

// Owns the character's richness: applies changes, walks the shown value
// toward its target frame by frame, reports money and score, and decides the
// loss at no money.
class RichManagePlayer : public CoreBehaviour {
public:
    RichManagePlayer() = default;
    RichManagePlayer(const RichManagePlayer& other);

    void Visit(engine::FieldVisitor& v) override;

    void Setup(Player& p);
    void Go();
    void Revive();
    void SetRichPoorValue(int value, bool force);
    void LooseOrWinMoneyWithFx(int v, bool specialEndLevel);
    void ForceRichPoorValue(int value, bool init);
    bool Protected() const;

    // One frame's step of value toward target by trunc(frame time x speed)
    // units; answers whether it is still moving (an equal value answers true).
    static bool NeedUpdate(int target, float speed, int& value, float deltaTime);

    int RichPoor() const { return richPoor_; }
    int CurScore() const { return richPoor_; }
    int TargetRichPoor() const { return targetRichPoor_; }
    int TmpTargetRichPoor() const { return tmpTargetRichPoor_; }
    bool NextGameOver() const { return nextGameOver_; }
    float NeedUpdateContinueRichPoor() const { return needUpdateContinueRichPoor_; }
    float ProtectedUntil() const { return protectedUntil_; }
    Player* GetPlayer() const;

    // Contact reactions, attached to the handlers by Setup.
    void OnPickUpItem(PickUpItem& item);
    void OnThresholdZone(ThresholdRichZone& zone);
    void OnEnterContinueItem(ConutinuePickUpZone& zone);
    void OnExitContinueItem();
    void OnChangeCloth(bool good);

    // Designer fields.
    engine::Ref<VisualPlayerRichPoor> visualPlayerRichPoor;  // "VisualPlayerRichPoor" in data
    engine::Ref<PickUpItemHandler> pickUpItemHandler;
    engine::Ref<ContinuePickUpHandler> continuePickUpHandler;
    engine::Ref<ThresholdRichHandler> thresholdRichHandler;
    engine::Ref<toolkit::FX> fxGainContinue, fxLooseContinue;
    engine::Ref<toolkit::FX> fxGainPickUp, fxLoosePickUp;
    engine::Ref<engine::Transform> spawnFx;
    toolkit::SFX GoodCloth, BadCloth;

    engine::Callback<> onLose;
    engine::Callback<float> onChangeMoney;
    engine::Callback<std::int64_t> onUpdateScore;

protected:
    void OnUpdate() override;

private:
    void StopContinueFx();

    int richPoor_ = 0;
    engine::Ref<Player> player_;
    float protectedUntil_ = -1;
    int targetRichPoor_ = 0;
    int tmpTargetRichPoor_ = 0;
    bool nextGameOver_ = false;
    bool needUpdateTargetRichPoor_ = false;
    float needUpdateContinueRichPoor_ = 0;
};

}  // namespace game
