/*
 * Follows one run at a time and turns it into a JSON summary of the track elements met and the
 * richness at each section's end. BeginRun takes a snapshot of the elements and section ends,
 * Frame judges each of them once as the body passes, and EndRun combines those results with values
 * read from the live game. BeginRun therefore has to come after the level is built, and EndRun
 * before its objects are replaced.
 */
#include "automation/RunReport.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "automation/GameHost.h"
#include "game/player/MovePlayer.h"
#include "game/player/Player.h"
#include "game/player/WinHandler.h"
#include "game/run/Checkpoints.h"
#include "game/run/CoreController.h"
#include "game/run/ScoreController.h"
#include "game/run/Section.h"
#include "game/track/AIBase.h"
#include "game/track/ChestRoomKey.h"
#include "game/track/ConutinuePickUpZone.h"
#include "game/track/Doors.h"
#include "game/track/MovingPlatforme.h"
#include "game/track/PickUpItem.h"
#include "game/track/SlotMachine.h"
#include "game/track/ThresholdRichZone.h"
#include "game/track/TurnZone.h"
#include "game/track/WinZone.h"
#include "toolkit/ab/PublisherCohortService.h"

namespace automation {

using namespace game;

namespace {
constexpr float kBodyRadius = 0.35f;

// Elements that know they were used say so; the others were met when the
// body's lane covered them as it passed.
bool Used(const engine::Component& c, const std::string& kind, bool laneCovered) {
    // Both gates of a pair are spent together: the one met is the one passed through.
    if (auto* p = dynamic_cast<const PickUpItem*>(&c)) return p->IsUse() && (!p->doorsScript || laneCovered);
    if (auto* t = dynamic_cast<const ThresholdRichZone*>(&c)) return t->IsUse();
    if (auto* s = dynamic_cast<const SlotMachine*>(&c)) return s->IsUse();
    // Turns and checkpoints count merely by being passed, wherever the body was. These strings
    // must match the ones KindOf returns.
    return kind == "turn" || kind == "checkpoint" || laneCovered;
}
}  // namespace

float RunReport::HalfWidthOf(const engine::SceneObject& o) {
    auto* box = o.GetComponentInChildren<engine::BoxCollider>(engine::Search{true, true});
    // Half the collider's width after scaling: a box of size 2 under a scale of 1.5 gives 1.5.
    return box ? 0.5f * box->size.x * box->Owner().GetTransform().LossyScale().x : 0.5f;
}

// An empty result means the component is not tracked, and BeginRun skips it. The names also become
// the keys of "met" in the report.
std::string RunReport::KindOf(const engine::Component& c) {
    if (auto* p = dynamic_cast<const PickUpItem*>(&c)) {
        if (p->doorsScript) return p->typeItem == TypeItem::Rich ? "door_good" : "door_bad";
        return p->typeItem == TypeItem::Rich ? "pickup_good" : "pickup_bad";
    }
    if (auto* z = dynamic_cast<const ConutinuePickUpZone*>(&c)) return z->typeItem == TypeItem::Rich ? "zone_gain" : "zone_loss";
    if (dynamic_cast<const ThresholdRichZone*>(&c)) return "threshold";
    if (dynamic_cast<const SlotMachine*>(&c)) return "slot_machine";
    if (auto* a = dynamic_cast<const AIBase*>(&c)) return a->isPhotographer ? "photographer" : "pickpocket";
    if (dynamic_cast<const MovingPlatforme*>(&c)) return "platform";
    if (dynamic_cast<const TurnZone*>(&c)) return "turn";
    if (dynamic_cast<const ChestRoomKey*>(&c)) return "key";
    if (dynamic_cast<const Checkpoints*>(&c)) return "checkpoint";
    return "";
}

void RunReport::BeginRun(GameHost& host, std::int64_t levelNumber) {
    level_ = levelNumber;
    // Cleared before the early return below, so a run without a core reports empty lists instead
    // of the previous run's.
    elements_.clear();
    sectionEnds_.clear();
    richnessAtEnds_.clear();
    met_.clear();
    CoreController* core = host.Core();
    if (!core || !core->dynamicCont) return;
    // Goes through components, not objects, so an object carrying two recognised components is
    // tracked twice.
    for (engine::Component* c : core->dynamicCont->Owner().GetComponentsInChildren<engine::Component>()) {
        std::string kind = KindOf(*c);
        if (!kind.empty()) elements_.push_back({c, kind, HalfWidthOf(c->Owner())});
    }
    for (const auto& s : core->CurrentSections)
        if (s && s->endLevel) sectionEnds_.push_back({s->endLevel});
}

void RunReport::Frame(GameHost& host) {
    CoreController* core = host.Core();
    Player* player = core ? core->CurrentPlayer.Get() : nullptr;
    if (!player || !player->movePlayer || !player->movePlayer->toMove) return;
    const engine::Transform& root = player->GetTransform();
    const glm::vec3 body = player->movePlayer->toMove->GetTransform().Position();
    const glm::vec3 forward = root.Forward(), right = root.Right();
    for (Tracked& t : elements_) {
        if (t.done) continue;
        engine::Component* c = t.element.Get();
        // The element was destroyed before it was judged; it is closed without being added to
        // met_.
        if (!c) {
            t.done = true;
            continue;
        }
        glm::vec3 d = c->GetTransform().Position() - body;
        float along = glm::dot(d, forward);
        if (along > -0.6f) continue;  // judged just after passing, once contacts are in
        t.done = true;
        // The sideways distance is measured along the player's right axis. With a half width of
        // 1.0 the limit is 1.35, so an offset of 1.2 is covered and 1.4 is not.
        if (Used(*c, t.kind, std::abs(glm::dot(d, right)) <= t.halfWidth + kBodyRadius)) ++met_[t.kind];
    }
    for (SectionEnd& s : sectionEnds_) {
        if (s.done || !s.end) continue;
        glm::vec3 d = s.end->Position() - body;
        // Uses the end's own forward axis, so the player's heading does not matter. A positive
        // value means the end is still ahead, and stopping there keeps richnessAtEnds_ in section
        // order.
        if (glm::dot(d, s.end->Forward()) > 0.0f) break;  // sections are passed in order
        s.done = true;
        richnessAtEnds_.push_back(host.Richness());
    }
}

nlohmann::json RunReport::EndRun(GameHost& host, bool won) {
    CoreController* core = host.Core();
    nlohmann::json report = {{"level", level_}, {"skill", skill_}, {"result", won ? "WON" : "LOST"},
                           {"cohort", toolkit::PublisherCohortService::Current().GetPlayerCohort()}};
    // These defaults stand for a lost run, and for a win whose score controller or last win zone
    // is not available.
    int mult = 0;
    std::string zone;
    if (won && core) {
        if (core->scoreController) mult = core->scoreController->multCurrency;
        Player* player = core->CurrentPlayer.Get();
        if (player && player->winHandler)
            if (WinZone* z = player->winHandler->LastWinZone()) zone = z->millionaire ? "MILLIONAIRE_ZONE" : z->doorLevel;
    }
    report["finishZone"] = zone;
    report["multiplier"] = mult;
    report["richness"] = host.Richness();
    report["richnessAtSectionEnds"] = richnessAtEnds_;
    report["sections"] = host.SectionNames();
    report["met"] = met_;
    report["reviveUsed"] = core ? core->ReviveDone : false;
    return report;
}

}  // namespace automation
