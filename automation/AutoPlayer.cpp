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
#include "automation/UiInspector.h"
#include "engine/ui/Button.h"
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
constexpr double kTapGap = 0.25;        // seconds between two presses
constexpr double kVideoWait = 3.0;      // how long a stopped gauge waits for its video

// What the bot's presses call, as the screens wire their buttons.
constexpr const char* kStart = "UIMainMenu.StartGame";
constexpr const char* kCollect = "UIVictory.CollectAndContinue";
constexpr const char* kContinue = "UIVictory.Quit";
constexpr const char* kStopGauge = "UIValueForGaugeMultiply.ButtonTapped";
constexpr const char* kRevive = "UIGameOver.Revive";
constexpr const char* kNoThanks = "UIGameOver.NoThanks";
constexpr const char* kRetry = "UIGameOver.Quit";
constexpr const char* kCloseFinishedAd = "UIFakeVideoAd.Finish";
// The house may open by itself on the menu, or invite back in a popup; the
// chest room after a win is left once its chests are opened.
constexpr const char* kPopupLater = "UIConfirmPopup.Cancel";
constexpr const char* kCloseHouse = "UIHouse.Close";
constexpr const char* kOpenChest = "UIChest.OnTouch";
constexpr const char* kLeaveChestRoom = "UIChestRoomPopup.HideWithIsOrCallback";

}  // namespace

AutoPlayer::AutoPlayer(GameHost& host, int runsToPlay, std::ostream& out)
    : host_(host), out_(out), runsToPlay_(runsToPlay), random_(CoreController::SessionSeed().value_or(0)) {}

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
    // Where each element lies from the character, worked out once for all the
    // lanes tried below; only what is within sight ahead counts.
    struct Placed {
        float along, lateral;
        const Seen* seen;
    };
    std::vector<Placed> ahead;
    ahead.reserve(seen.size());
    for (const Seen& s : seen) {
        glm::vec3 d = s.position - origin;
        float along = glm::dot(d, forward);
        if (along < -0.5f || along > kLookAhead) continue;
        ahead.push_back({along, glm::dot(d, right), &s});
    }
    float bestX = currentX, bestScore = -1e9f, worstX = currentX, worstScore = 1e9f;
    for (float x = leftLimit; x <= rightLimit + 1e-3f; x += 0.3f) {
        float score = -0.4f * std::abs(x - currentX);  // a person does not zigzag for nothing
        for (const Placed& p : ahead) {
            const Seen& s = *p.seen;
            // Count a good thing only when surely inside it, a bad one whenever
            // it might graze the body: a careful player keeps a margin.
            float reach = s.halfWidth + kBodyRadius + (s.value < 0 ? kBadMargin : -kGoodMargin);
            if (std::abs(p.lateral - x) > reach) continue;
            score += s.value / (1.0f + std::max(p.along, 0.0f) / 6.0f);
        }
        if (score > bestScore) {
            bestScore = score;
            bestX = x;
        }
        if (score < worstScore) {
            worstScore = score;
            worstX = x;
        }
    }
    if (skill_ >= 1.0f) return bestX;
    // A lane is chosen afresh every frame: keep a wrong choice for a while,
    // as a player who misjudges keeps going the wrong way.
    if (--choiceFrames_ <= 0) {
        choiceFrames_ = 30;
        wrongChoice_ = random_.NextFloat(0.0f, 1.0f) >= skill_;
    }
    return wrongChoice_ ? worstX : bestX;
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
    const bool steering = host_.StateName() == "GS_STARTED" && host_.ShownMenus() == std::vector<std::string>{"CoreGame"};
    if (!steering || liftNext_) {
        if (fingerDown_) engine::Input::FeedTouch(0, finger_, engine::TouchPhase::Ended);
        fingerDown_ = false;
        liftNext_ = false;
        if (!steering) taps_.FeedNext();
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

bool AutoPlayer::TapButton(std::initializer_list<const char*> calls) {
    for (const char* call : calls)
        if (engine::Button* button = UiInspector::FindTappable(host_.GetScene(), call)) {
            taps_.Tap(UiInspector::Describe(*button)->centre);
            lastTap_ = engine::Time::RealTimeExact();
            return true;
        }
    return false;
}

void AutoPlayer::CaptureEnd(bool won) {
    CoreController* core = host_.Core();
    ending_.won = won;
    ending_.score = host_.Score();
    ending_.mult = won && core && core->scoreController ? core->scoreController->multCurrency : 0;
    ending_.richness = host_.Richness();
    ending_.seconds = engine::Time::GameTimeExact() - runStart_;
    if (report_) ending_.report = runReport_.EndRun(host_, won);
}

void AutoPlayer::PrintRun() {
    ++runs_;
    won_ += ending_.won ? 1 : 0;
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", ending_.seconds);
    if (report_) *report_ << ending_.report.dump() << std::endl;
    // The coins are counted once the end screen has credited them.
    out_ << "run " << runs_ << " level " << levelNumber_ << (ending_.won ? " WON" : " LOST") << " score "
         << ending_.score << " mult " << ending_.mult << " coins " << host_.Coins() << " richness "
         << ending_.richness << " time " << time << "s" << std::endl;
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
        // What the run ended with, before the end screens and the menu change it.
        if (runOpen_ && (state == "GS_WON" || state == "GS_GAME_OVER")) CaptureEnd(state == "GS_WON");
    }
    const double inState = now - stateSince_;
    // One press at a time, and a moment between two, as a person's thumb.
    if (!taps_.Empty() || now - lastTap_ < kTapGap) return;
    // A video or an ad in front of everything: watch it to the end, then close it.
    if (host_.AdShown()) {
        TapButton({kCloseFinishedAd});
        return;
    }

    if (state == "GS_WARMUP") {
        if (runOpen_) {
            PrintRun();  // back on the main menu: the run is over
            runOpen_ = false;
            if (Done()) return;
        }
        if (inState < kMenuPause) return;
        if (!TapButton({kStart})) {
            TapButton({kPopupLater, kCloseHouse});  // the house covers the menu
        } else {
            levelNumber_ = app->GetPlayerLevel() + 1;
            runStart_ = engine::Time::GameTimeExact();
            runOpen_ = true;
            gaugeStopped_ = false;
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
    } else {
        OnEndScreens(state, inState);
    }
}

void AutoPlayer::OnEndScreens(const std::string& state, double inState) {
    if (inState < kEndPause) return;  // a person reads the screen first
    if (state == "GS_WON") {
        // Every other win the bot stops the gauge and watches the video.
        const bool multiply = won_ % 2 == 1;
        if (multiply && !gaugeStopped_ && TapButton({kStopGauge})) {
            gaugeStopped_ = true;
            gaugeStoppedAt_ = engine::Time::RealTimeExact();
            return;
        }
        // The video comes a moment after the gauge stops: wait for it rather
        // than collect the plain coins; collect only if none came.
        if (gaugeStopped_ && engine::Time::RealTimeExact() - gaugeStoppedAt_ < kVideoWait) return;
        TapButton({kCollect, kContinue, kOpenChest, kLeaveChestRoom});
    } else if (state == "GS_GAME_OVER") {
        if (revives_ && TapButton({kRevive})) return;
        TapButton({kNoThanks, kRetry});
    }
}

void AutoPlayer::PrintSummary() {
    out_ << "summary runs " << runs_ << " won " << won_ << " lost " << (runs_ - won_) << " coins " << host_.Coins()
         << std::endl;
}

}  // namespace automation
