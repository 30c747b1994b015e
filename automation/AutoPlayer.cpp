#include "automation/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Log.h"
#include "game/app/AppController.h"
#include "automation/GameHost.h"
#include "game/player/MovePlayer.h"
#include "game/player/Player.h"
#include "game/player/RichManagePlayer.h"
#include "game/player/SwerveXInputHandler.h"
#include "game/run/CoreController.h"
#include "game/run/ScoreController.h"
#include "game/track/ConutinuePickUpZone.h"
#include "game/track/PickUpItem.h"
#include "game/track/SlotMachine.h"
#include "game/track/ThresholdRichZone.h"

namespace automation {

using namespace game;

namespace {
constexpr double kMenuPause = 0.6;      // a person looks at the menu before tapping
constexpr double kEndPause = 1.0;       // and at the end screen before collecting
constexpr float kLookAhead = 16.0f;     // metres of track the bot reads
constexpr float kBodyRadius = 0.35f;
constexpr float kBadMargin = 0.35f;
constexpr float kGoodMargin = 0.15f;
constexpr double kStuckSeconds = 600.0; // a run this long is stuck: give up on it

}  // namespace

AutoPlayer::AutoPlayer(GameHost& host, int runsToPlay, std::ostream& out)
    : host_(host), out_(out), runsToPlay_(runsToPlay) {}

void AutoPlayer::WatchLevel() {
    watched_.clear();
    CoreController* core = host_.Core();
    if (!core || !core->dynamicCont) return;
    for (engine::Component* c : core->dynamicCont->Owner().GetComponentsInChildren<engine::Component>())
        if (dynamic_cast<PickUpItem*>(c) || dynamic_cast<ConutinuePickUpZone*>(c) || dynamic_cast<ThresholdRichZone*>(c) ||
            dynamic_cast<SlotMachine*>(c))
            watched_.push_back({c, RunReport::HalfWidthOf(c->Owner())});
}

void AutoPlayer::CollectAhead(std::vector<Seen>& out) const {
    const int richness = host_.Richness();
    for (const Watched& w : watched_) {
        engine::Component* c = w.element.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        glm::vec3 at = c->GetTransform().Position();
        if (auto* p = dynamic_cast<PickUpItem*>(c)) {
            if (!p->IsUse()) out.push_back({at, w.halfWidth, p->Value()});
        } else if (auto* z = dynamic_cast<ConutinuePickUpZone*>(c)) {
            out.push_back({at, w.halfWidth, z->typeItem == TypeItem::Rich ? 25.0f : -25.0f});
        } else if (auto* t = dynamic_cast<ThresholdRichZone*>(c)) {
            if (!t->IsUse()) out.push_back({at, w.halfWidth, richness >= t->thresholdToPass ? 1.0f : -1000.0f});
        } else if (auto* s = dynamic_cast<SlotMachine*>(c)) {
            if (s->IsUse()) continue;
            // prctWin is the share of draws that lose.
            float lose = std::clamp(s->prctWin, 0.0f, 100.0f) / 100.0f;
            float win = 0.5f * (s->minMaxWin.x + s->minMaxWin.y), loss = 0.5f * (s->minMaxLoose.x + s->minMaxLoose.y);
            out.push_back({at, w.halfWidth, (1 - lose) * win - lose * loss});
        }
    }
}

float AutoPlayer::ChooseLane(float currentX, float leftLimit, float rightLimit) {
    CoreController* core = host_.Core();
    Player* player = core ? core->CurrentPlayer.Get() : nullptr;
    if (!player) return currentX;
    const engine::Transform& rootT = player->GetTransform();
    const glm::vec3 origin = rootT.Position();
    const glm::vec3 forward = rootT.Forward(), right = rootT.Right();

    std::vector<Seen> seen;
    CollectAhead(seen);
    float bestX = currentX, bestScore = -1e9f;
    for (float x = leftLimit; x <= rightLimit + 1e-3f; x += 0.3f) {
        float score = -0.4f * std::abs(x - currentX);  // a person does not zigzag for nothing
        for (const Seen& s : seen) {
            glm::vec3 d = s.position - origin;
            float along = glm::dot(d, forward);
            if (along < -0.5f || along > kLookAhead) continue;
            float lateral = glm::dot(d, right);
            // Count a good thing only when surely inside it, a bad one whenever
            // it might graze the body: a careful player keeps a margin.
            float reach = s.halfWidth + kBodyRadius + (s.value < 0 ? kBadMargin : -kGoodMargin);
            if (std::abs(lateral - x) > reach) continue;
            score += s.value / (1.0f + std::max(along, 0.0f) / 6.0f);
        }
        if (score > bestScore) {
            bestScore = score;
            bestX = x;
        }
    }
    return bestX;
}

void AutoPlayer::Steer() {
    CoreController* core = host_.Core();
    Player* player = core ? core->CurrentPlayer.Get() : nullptr;
    MovePlayer* move = player ? player->movePlayer.Get() : nullptr;
    SwerveXInputHandler* swerve = move ? move->swerveInput.Get() : nullptr;
    if (!swerve) return;
    const float width = static_cast<float>(engine::Input::ScreenWidth());
    const float height = static_cast<float>(engine::Input::ScreenHeight());
    float left = swerve->Left() + 0.05f, right = swerve->Right() - 0.05f;
    if (left > right) left = right = 0.5f * (left + right);
    desiredLane_ = ChooseLane(swerve->TargetWorldX(), left, right);

    if (!fingerDown_) {
        finger_ = glm::vec2(0.5f * width, 0.3f * height);
        return;  // FeedInput puts the finger down
    }
    // Closed loop on the asked position: move the finger by the error.
    float error = desiredLane_ - swerve->TargetWorldX();
    finger_.x += error * height / std::max(swerve->sensibility, 1e-3f);
    if (finger_.x < 0.05f * width || finger_.x > 0.95f * width) liftNext_ = true;  // re-grip at the centre
    finger_.x = std::clamp(finger_.x, 0.0f, width);
}

void AutoPlayer::FeedInput() {
    const bool steering = host_.StateName() == "GS_STARTED";
    if (!steering || liftNext_) {
        if (fingerDown_) engine::Input::FeedTouch(0, finger_, engine::TouchPhase::Ended);
        fingerDown_ = false;
        liftNext_ = false;
        return;
    }
    if (!fingerDown_) {
        const float width = static_cast<float>(engine::Input::ScreenWidth());
        finger_ = glm::vec2(0.5f * width, 0.3f * static_cast<float>(engine::Input::ScreenHeight()));
        engine::Input::FeedTouch(0, finger_, engine::TouchPhase::Began);
        fingerDown_ = true;
        return;
    }
    engine::Input::FeedTouch(0, finger_, engine::TouchPhase::Moved);
}

void AutoPlayer::EndRun(bool won) {
    ++runs_;
    won_ += won ? 1 : 0;
    CoreController* core = host_.Core();
    int mult = core && core->scoreController ? core->scoreController->multCurrency : 1;
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", engine::Time::GameTimeExact() - runStart_);
    if (report_) *report_ << runReport_.EndRun(host_, won).dump() << std::endl;
    out_ << "run " << runs_ << " level " << levelNumber_ << (won ? " WON" : " LOST") << " score " << host_.Score()
         << " mult " << (won ? mult : 0) << " coins " << host_.Coins() << " richness " << host_.Richness() << " time "
         << time << "s" << std::endl;
}

void AutoPlayer::AfterFrame() {
    AppController* app = host_.App();
    CoreController* core = host_.Core();
    if (!app || !core || Done()) return;
    const std::string state = host_.StateName();
    const double now = engine::Time::RealTimeExact();
    if (state != lastState_) {
        lastState_ = state;
        stateSince_ = now;
        collected_ = false;
    }
    const double inState = now - stateSince_;
    if (state == "GS_WARMUP") {
        if (inState >= kMenuPause) {
            levelNumber_ = app->GetPlayerLevel() + 1;
            runStart_ = engine::Time::GameTimeExact();
            app->Go();
            if (report_) runReport_.BeginRun(host_, levelNumber_);
            WatchLevel();
        }
    } else if (state == "GS_STARTED" || state == "GS_SECTION_ENDING" || state == "GS_SECTION_TRANSTION") {
        if (state == "GS_STARTED") Steer();
        if (report_) runReport_.Frame(host_);
        if (engine::Time::GameTimeExact() - runStart_ > kStuckSeconds) {
            engine::Log::Warning("The bot's run is stuck; it gives the run up");
            core->GameOver();
        }
    } else if (state == "GS_WON") {
        if (!collected_ && inState >= kEndPause) {
            collected_ = true;  // the end screen's "collect"
            core->WinCurrencies();
        } else if (collected_ && inState >= 2 * kEndPause) {
            EndRun(true);
            app->Quit();
        }
    } else if (state == "GS_GAME_OVER") {
        if (inState >= kEndPause) {
            if (revives_ && core->CanRevive()) {
                core->Revive();  // the offer taken, as after watching the video
            } else {
                EndRun(false);
                app->Quit();
            }
        }
    }
}

void AutoPlayer::PrintSummary() {
    out_ << "summary runs " << runs_ << " won " << won_ << " lost " << (runs_ - won_) << " coins " << host_.Coins()
         << std::endl;
}

}  // namespace automation
