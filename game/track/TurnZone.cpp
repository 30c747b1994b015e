/*
 * Marks a turn as taken and, through the run controller's revive event, makes it available again
 * when the checkpoint feature is active. The listener is added at creation and removed at
 * destruction. GetSection decides which section a zone starts, and the template check relies on
 * the same answer.
 */
#include "game/track/TurnZone.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/serial/Asset.h"
#include "engine/serial/FieldVisitor.h"
#include "game/run/CoreController.h"
#include "game/run/RunFeatures.h"
#include "game/run/Section.h"
#include "toolkit/ab/ABFeatures.h"

namespace game {

// The used flag, controller and listener id stay behind: a copy starts unused and subscribes for
// itself in OnCreate.
TurnZone::TurnZone(const TurnZone& other) : engine::Component(other), section(other.section) {}

void TurnZone::Visit(engine::FieldVisitor& v) { engine::Field(v, "section", section); }

void TurnZone::OnCreate() {
    // A zone with no controller above it gets no listener, so nothing resets its turn on a revive.
    if (CoreController* core = Owner().GetComponentInParent<CoreController>()) {
        coreController_ = core;
        reviveListener_ = core->onRevive.AddListener(this, [this] { OnRevive(); });
    }
}

void TurnZone::OnDestroy() {
    // Reads null when no controller was found or it has already gone; there is then nothing to
    // unsubscribe from.
    if (CoreController* core = coreController_.Get()) core->onRevive.RemoveListener(reviveListener_);
}

void TurnZone::OnRevive() {
    // A revive under "Checkpoints" may land before this turn: it must turn
    // there again. Without the feature the character stays where it lost.
    if (IsRunFeatureActive(toolkit::ABFeatures::Checkpoints)) isTurn_ = false;
}

Section* TurnZone::GetSection() const {
    if (Section* s = section.Get()) return s;
    return Owner().GetComponentInParent<Section>(engine::Search{true, true});
}

void TurnZone::CheckTurnSection(const Section* turn, const std::string& field, engine::AssetProblems& problems) {
    // An unset turn section is accepted without a message.
    if (!turn || !turn->HasOwner()) return;
    const std::string name = turn->Owner().Name();
    if (!turn->endLevel)
        problems.Fail(field + ".endLevel",
                      "expected the end node of turn section '" + name + "': the turn ends and the next section starts there");
    bool started = false;
    for (TurnZone* zone : turn->Owner().GetComponentsInChildren<TurnZone>(engine::Search{true, true}))
        if (zone->GetSection() == turn) started = true;
    if (!started)
        engine::Log::Warning("Turn section '" + name + "' (" + field +
                             ") has no TurnZone that starts it: the character will run straight on there");
}

}  // namespace game
