#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/run/CoreBehaviour.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace toolkit {
class FX;
}

namespace game {

class MovePlayer;
class RichManagePlayer;
class WinHandler;
class AIHandler;
class SlotMachineHandler;
class CheckpointsHandler;
class WinZone;
class SlotMachine;
class AIBase;

// The character's root: wires its parts together, starts the run for it and
// turns what the track does to it (finish gates, slot machines, losing,
// reviving, the shop display) into animation, richness and movement.
class Player : public CoreBehaviour {
public:
    Player() = default;
    Player(const Player& other);

    void Visit(engine::FieldVisitor& v) override;

    void Go();
    void Revive();
    void ShopSkinMode();
    void ExitShopSkinMode();
    void WinMillionaire();
    void SetAllBoolAnimFalse();

    bool Started() const { return started_; }
    bool IsDie() const { return isDie_; }
    bool Win() const { return win_; }
    bool BestWin() const { return bestWin_; }
    bool ShopMode() const { return shopMode_; }
    engine::Animator* Anim() const;

    // Designer fields.
    engine::Ref<engine::Transform> visualCont;
    engine::Ref<MovePlayer> movePlayer;
    engine::Ref<RichManagePlayer> richManagePlayer;
    engine::Ref<WinHandler> winHandler;
    engine::Ref<AIHandler> aIsHandler;
    engine::Ref<SlotMachineHandler> slotMachineHandler;
    engine::Ref<CheckpointsHandler> checkpointsHandler;
    float shopModeChangeRichDelay = 1.0f;
    engine::Ref<toolkit::FX> shopChangeStateFx;

    // The run controller listens: the finish multiplier once, and the loss.
    engine::Callback<int> onWin;
    engine::Callback<> onLose;

    // Contact reactions, attached to the handlers at creation (public so the
    // handlers' owners and tests can drive them directly).
    void OnTryPassDoor(WinZone& zone);
    void OnLose();
    void OnUseSlotMachine(SlotMachine& slotMachine);
    void OnAIDisable(AIBase& ai);

protected:
    void OnCreate() override;

private:
    engine::Routine ShopModeRountine();
    void SetGaugeActive(bool active);

    engine::Ref<engine::Animator> anim_;
    bool started_ = false;
    bool isDie_ = false;
    bool win_ = false;
    bool bestWin_ = false;
    bool shopMode_ = false;
};

}  // namespace game
