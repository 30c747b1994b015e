/*
 * Plays one win-or-lose draw and pays the result to the player. OnCreate picks which look the
 * machine shows; UseSlotMachine draws the outcome, shows the matching visual and effects, changes
 * the money and hides the machine now or after a delay. isUse_ and hideCall_ carry that state on
 * to OnRevive, which puts a used machine back under the Checkpoints feature.
 */
#include "game/track/SlotMachine.h"

#include "game/player/Player.h"
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/serial/Asset.h"
#include "engine/serial/FieldVisitor.h"
#include "game/player/RichManagePlayer.h"
#include "game/run/CoreController.h"
#include "game/run/RunFeatures.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/fx/FX.h"

namespace game {

namespace {
// Designer nodes may be left empty; those are skipped.
void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

// Copies the designer fields alone: the used flag, the pending hide call and the revive listener
// belong to one machine.
SlotMachine::SlotMachine(const SlotMachine& other)
    : CoreBehaviour(other),
      TimeWaitBeforeMove(other.TimeWaitBeforeMove),
      prctWin(other.prctWin),
      minMaxWin(other.minMaxWin),
      minMaxLoose(other.minMaxLoose),
      visual(other.visual),
      visualWin(other.visualWin),
      visualLoose(other.visualLoose),
      listVisual(other.listVisual),
      listVisualWin(other.listVisualWin),
      listVisualLoose(other.listVisualLoose),
      winFX(other.winFX),
      LooseFX(other.LooseFX),
      fxWin(other.fxWin),
      fxLoose(other.fxLoose),
      spawnFx(other.spawnFx) {}

void SlotMachine::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "TimeWaitBeforeMove", TimeWaitBeforeMove);
    engine::Field(v, "prctWin", prctWin);
    engine::Field(v, "minMaxWin", minMaxWin);
    engine::Field(v, "minMaxLoose", minMaxLoose);
    engine::Field(v, "visual", visual);
    engine::Field(v, "visualWin", visualWin);
    engine::Field(v, "visualLoose", visualLoose);
    engine::Field(v, "listVisual", listVisual);
    engine::Field(v, "listVisualWin", listVisualWin);
    engine::Field(v, "listVisualLoose", listVisualLoose);
    engine::Field(v, "winFX", winFX);
    engine::Field(v, "LooseFX", LooseFX);
    engine::Field(v, "fxWin", fxWin);
    engine::Field(v, "fxLoose", fxLoose);
    engine::Field(v, "spawnFx", spawnFx);
}

void SlotMachine::CheckTemplate(engine::AssetProblems& problems) const {
    // OnCreate uses one index for all three lists, so each entry of listVisual needs a partner in
    // the other two. Longer lists pass.
    const auto need = std::to_string(listVisual.size());
    if (listVisualWin.size() < listVisual.size())
        problems.Fail("listVisualWin", "expected at least " + need + " entries (one per listVisual entry), got " +
                                           std::to_string(listVisualWin.size()));
    if (listVisualLoose.size() < listVisual.size())
        problems.Fail("listVisualLoose", "expected at least " + need + " entries (one per listVisual entry), got " +
                                             std::to_string(listVisualLoose.size()));
}

void SlotMachine::OnCreate() {
    // One draw for all three lists, so the idle, win and lose looks match. With an empty
    // listVisual the loop below does nothing and k goes unused.
    const int k = engine::Random::Shared().Next(static_cast<int>(listVisual.size()));
    if (listVisualWin.size() < listVisual.size() || listVisualLoose.size() < listVisual.size())
        engine::Log::Warning("SlotMachine: listVisualWin and listVisualLoose must be as long as listVisual", this);
    for (std::size_t i = 0; i < listVisual.size(); ++i) {
        const bool shown = static_cast<int>(i) == k;
        SetActive(listVisual[i], shown);
        // The lengths are tested per entry because the warning above does not stop creation.
        if (i < listVisualWin.size()) SetActive(listVisualWin[i], shown);
        if (i < listVisualLoose.size()) SetActive(listVisualLoose[i], shown);
    }
    if (CoreController* core = Owner().GetComponentInParent<CoreController>()) {
        coreController_ = core;
        reviveListener_ = core->onRevive.AddListener(this, [this] { OnRevive(); });
    }
}

void SlotMachine::OnDestroy() {
    // The listener captures this machine, so it is removed before the machine goes away.
    if (CoreController* core = coreController_.Get()) core->onRevive.RemoveListener(reviveListener_);
}

int SlotMachine::DrawAmount(const glm::vec2& range) {
    // Fractions are dropped and the upper bound is left out: a range of (10.9, 20) pays from 10 to
    // 19.
    const int x = static_cast<int>(range.x);
    const int y = static_cast<int>(range.y);
    if (y < x)
        engine::Log::Warning("SlotMachine: amount range [" + std::to_string(x) + ", " + std::to_string(y) +
                             ") is reversed; paying its lower bound");
    // An empty range gives its lower bound (Next still takes its one draw).
    return engine::Random::Shared().Next(x, y);
}

bool SlotMachine::UseSlotMachine(RichManagePlayer& richManagePlayer) {
    isUse_ = true;
    // Gives 0 to 99. With prctWin at 30, draws 0 to 29 lose and 30 to 99 win; at 0 each draw wins,
    // and at 100 each loses.
    const int r = engine::Random::Shared().Next(100);
    // prctWin is the share of draws that lose.
    const bool won = prctWin <= static_cast<float>(r);
    if (won) {
        SetActive(visualWin, true);
        const int amount = DrawAmount(minMaxWin);
        winFX.Play(&GetTransform());
        richManagePlayer.LooseOrWinMoneyWithFx(amount, false);
    } else {
        SetActive(visualLoose, true);
        const int amount = DrawAmount(minMaxLoose);
        LooseFX.Play(&GetTransform());
        // minMaxLoose is written as positive amounts and negated here: (50, 100) takes 50 to 99
        // from the player.
        richManagePlayer.LooseOrWinMoneyWithFx(-amount, false);
    }
    // Plays at spawnFx when one is set, otherwise at the machine's own node.
    toolkit::FX::TryPlayInstance(won ? fxWin.Get() : fxLoose.Get(), spawnFx ? spawnFx.Get() : &GetTransform());
    if (IsRunFeatureActive(toolkit::ABFeatures::No_Break_Walk_Event)) {
        DisableAllObject();
    } else {
        // Drops a hide still pending from an earlier use, so just one is waiting at a time.
        CancelInvoke(hideCall_);
        hideCall_ = Invoke([this] { DisableAllObject(); }, TimeWaitBeforeMove);
    }
    return won;
}

// Switches off `visual` alone; the win or lose visual keeps its own flag until OnRevive clears it.
void SlotMachine::DisableAllObject() { SetActive(visual, false); }

void SlotMachine::OnRevive() {
    // A machine that was not used has nothing to undo.
    if (!IsRunFeatureActive(toolkit::ABFeatures::Checkpoints) || !isUse_) return;
    // Without this, a hide still waiting from before the revive would switch the restored machine
    // off again.
    CancelInvoke(hideCall_);
    isUse_ = false;
    // Both are cleared, because the outcome of the last draw is not stored.
    SetActive(visualWin, false);
    SetActive(visualLoose, false);
    SetActive(visual, true);
}

}  // namespace game
