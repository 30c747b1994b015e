#include "automation/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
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
#include "game/run/CoreDef.h"
#include "game/run/Section.h"
#include "game/run/ScoreController.h"
#include "game/track/ConutinuePickUpZone.h"
#include "game/track/Doors.h"
#include "game/track/PickUpItem.h"
#include "game/track/SlotMachine.h"
#include "game/track/ThresholdRichZone.h"

namespace automation {

using namespace game;

namespace {
constexpr double kMenuPause = 0.6;      // a person looks at the menu before tapping
constexpr double kEndPause = 1.0;       // and at the end screen before collecting
constexpr double kRewardPause = 2.0;    // and at the level reward while its gauge runs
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
// The menu opens the skin shop by itself after the first skin won: leave it.
constexpr const char* kCloseShop = "UIShop.Close";
constexpr const char* kOpenChest = "UIChest.OnTouch";
constexpr const char* kLeaveChestRoom = "UIChestRoomPopup.HideWithIsOrCallback";
// The level-rewards popup after a win: a person equips the new item when it
// is theirs, else reads the progress and goes on.
constexpr const char* kEquipReward = "UILevelRewardsPopup.EquipAndContinue";
constexpr const char* kSkipReward = "UILevelRewardsPopup.Continue";
// An outfit won in the chest room: take what its popup offers.
constexpr const char* kPopupConfirm = "UIConfirmPopup.Confirm";

}  // namespace

namespace {
// One stream per concern, each from the session seed.
int StreamSeed(int salt) { return engine::Random::SessionSeed().value_or(0) * 7919 + salt; }
}  // namespace

AutoPlayer::AutoPlayer(GameHost& host, int runsToPlay, std::ostream& out)
    : host_(host),
      out_(out),
      runsToPlay_(runsToPlay),
      aimRandom_(StreamSeed(1)),
      choiceRandom_(StreamSeed(2)),
      screenRandom_(StreamSeed(3)) {}

void AutoPlayer::SetSkill(float skill) {
    skill_ = BotSkill::At(skill);
    humanFinger_ = HumanFinger(skill_.fingerFrequency, skill_.fingerDamping, skill_.fingerMaxSpeed);
    runReport_.SetSkill(skill_.level);
}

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
    for (std::size_t i = 0; i < watched_.size(); ++i) {
        const Watched& w = watched_[i];
        engine::Component* c = w.element.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        glm::vec3 at = c->GetTransform().Position();
        Seen seen{at, w.halfWidth, 0.0f, i, true};
        if (auto* p = dynamic_cast<PickUpItem*>(c)) {
            if (p->IsUse()) continue;
            seen.value = static_cast<float>(p->Value());
            seen.choice = static_cast<bool>(p->doorsScript);  // one gate of a pair
        } else if (auto* z = dynamic_cast<ConutinuePickUpZone*>(c)) {
            seen.value = z->typeItem == TypeItem::Rich ? 25.0f : -25.0f;
        } else if (auto* t = dynamic_cast<ThresholdRichZone*>(c)) {
            if (t->IsUse()) continue;
            const bool passes = richness >= t->thresholdToPass;
            seen.value = passes ? 1.0f : -1000.0f;
            seen.choice = !passes;  // one it cannot pass, it may think it can
            // Misjudged, it believes it gets through.
            if (w.misjudged) seen.value = 1.0f;
            out.push_back(seen);
            continue;
        } else if (auto* s = dynamic_cast<SlotMachine*>(c)) {
            if (s->IsUse()) continue;
            // prctWin is the share of draws that lose.
            float lose = std::clamp(s->prctWin, 0.0f, 100.0f) / 100.0f;
            float win = 0.5f * (s->minMaxWin.x + s->minMaxWin.y), loss = 0.5f * (s->minMaxLoose.x + s->minMaxLoose.y);
            seen.value = (1 - lose) * win - lose * loss;
        }
        // Taken the wrong way: the bad one looks good and the good one bad.
        if (w.misjudged) seen.value = -seen.value;
        out.push_back(seen);
    }
}

void AutoPlayer::JudgeNew(std::vector<std::pair<float, Seen*>>& newlySeen, float speed) {
    if (newlySeen.empty()) return;
    std::sort(newlySeen.begin(), newlySeen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    CoreController* core = host_.Core();
    Player* player = core ? core->CurrentPlayer.Get() : nullptr;
    const glm::vec3 origin = player ? player->GetTransform().Position() : glm::vec3(0.0f);
    const glm::vec3 forward = player ? player->GetTransform().Forward() : glm::vec3(0, 0, 1);
    // Elements side by side (a gate pair, two zones) are one choice: judged
    // together, the sides swap in the mind.
    std::optional<bool> rowWrong;
    float rowAlong = -1e9f;
    for (auto& [along, seen] : newlySeen) {
        Watched& w = watched_[seen->watched];
        w.seen = true;
        if (skill_.exact) continue;
        if (!seen->choice) {
            // A beginner does not even know a bill from a banknote.
            w.misjudged = skill_.confuseChance > 0.0f && choiceRandom_.NextDouble() < skill_.confuseChance;
            if (w.misjudged) seen->value = -seen->value;
            continue;
        }
        if (!rowWrong || along - rowAlong > 1.5f) {
            // The time to decide: to reach it, or from the choice before it
            // when that one is still ahead and takes the attention.
            float seconds = along / std::max(speed, 0.5f);
            if (lastChoice_ < watched_.size())
                if (engine::Component* prev = watched_[lastChoice_].element.Get()) {
                    const float prevAlong = glm::dot(prev->GetTransform().Position() - origin, forward);
                    if (prevAlong > 0.0f && prevAlong < along - 1.5f) seconds = (along - prevAlong) / std::max(speed, 0.5f);
                }
            rowWrong = choiceRandom_.NextDouble() < skill_.MisjudgeChance(seconds);
            rowAlong = along;
        }
        w.misjudged = *rowWrong;
        lastChoice_ = seen->watched;
        // Seen this frame, and already seen the way it will be until passed.
        if (w.misjudged) seen->value = (dynamic_cast<ThresholdRichZone*>(w.element.Get())) ? 1.0f : -seen->value;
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
    std::vector<std::pair<float, Seen*>> newlySeen;
    for (Seen& s : seen) {
        glm::vec3 d = s.position - origin;
        float along = glm::dot(d, forward);
        if (along < -0.5f || along > skill_.lookAhead) continue;
        ahead.push_back({along, glm::dot(d, right), &s});
        if (!watched_[s.watched].seen) newlySeen.push_back({along, &s});
    }
    if (!newlySeen.empty()) {
        const MovePlayer* move = player->movePlayer.Get();
        JudgeNew(newlySeen, move ? move->CurSpeed() : 6.0f);
    }
    float bestX = currentX, bestScore = -1e9f;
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
    }
    return bestX;
}

float AutoPlayer::ReactedLane(float wanted, float currentX) {
    const double now = engine::Time::GameTimeExact();
    judged_.push_back({now, wanted});
    const double seenAt = now - skill_.reactionSeconds;
    while (judged_.size() > 1 && judged_[1].first <= seenAt) judged_.pop_front();
    // Nothing judged long enough ago yet (the run just began): hold on.
    const float lane = judged_.front().first <= seenAt ? judged_.front().second : currentX;
    // A new lane to go for: the finger lands near it, not on it.
    if (std::abs(lane - aimFor_) > 0.25f) {
        aimFor_ = lane;
        // The sum of two uniform draws: a bell, one sigma wide.
        const double u = aimRandom_.NextDouble() + aimRandom_.NextDouble() - 1.0;
        aimError_ = static_cast<float>(u * 2.449) * skill_.aimError;
    }
    return lane + aimError_;
}

void AutoPlayer::HumanFingerStep(float aimX, float targetWorldX, float sensibility) {
    const float height = static_cast<float>(engine::Input::ScreenHeight());
    // Where the finger should be for the asked position to be the aim, in
    // screen heights (the drag is relative: from where it is now).
    const float goal = (finger_.x + (aimX - targetWorldX) * height / std::max(sensibility, 1e-3f)) / height;
    finger_.x = humanFinger_.Step(goal, engine::Time::UnscaledDeltaTime()) * height;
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
    aimedLane_ = skill_.exact ? desiredLane_ : ReactedLane(desiredLane_, swerve->TargetWorldX());

    if (!fingerDown_) {
        finger_ = glm::vec2(0.5f * width, 0.3f * height);
        return;  // FeedInput puts the finger down
    }
    if (skill_.exact) {
        // Closed loop on the asked position: move the finger by the error.
        float error = desiredLane_ - swerve->TargetWorldX();
        finger_.x += error * height / std::max(swerve->sensibility, 1e-3f);
    } else {
        HumanFingerStep(aimedLane_, swerve->TargetWorldX(), swerve->sensibility);
    }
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
        const float height = static_cast<float>(engine::Input::ScreenHeight());
        finger_ = glm::vec2(0.5f * width, 0.3f * height);
        humanFinger_.Reset(finger_.x / std::max(height, 1.0f));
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
    // The coins are counted once the end screen (and a chest room) has credited them.
    if (report_) {
        ending_.report["coins"] = host_.Coins();
        *report_ << ending_.report.dump() << std::endl;
    }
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
        if (state == "GS_STARTED" && lastState_ == "GS_GAME_OVER") judged_.clear();  // revived: a fresh look
        lastState_ = state;
        stateSince_ = now;
        wantsGauge_.reset();
        wantsRevive_.reset();
        hesitation_ = 0.0;
        if (state == "GS_GAME_OVER") progressAtLoss_ = LevelProgress();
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
            TapButton({kPopupLater, kCloseHouse, kCloseShop});  // the house or a shop covers the menu
        } else {
            levelNumber_ = app->GetPlayerLevel() + 1;
            BeginRun();
        }
    } else if (state == "GS_STARTED" || state == "GS_SECTION_ENDING" || state == "GS_SECTION_TRANSTION") {
        if (state == "GS_STARTED") Steer();
        peakRichness_ = std::max(peakRichness_, host_.Richness());
        if (report_) runReport_.Frame(host_);
        if (engine::Time::GameTimeExact() - runStart_ > kStuckSeconds) {
            engine::Log::Warning("The bot's run is stuck; it gives the run up");
            core->GameOver();
        }
    } else {
        OnEndScreens(state, inState);
    }
}

void AutoPlayer::BeginRun() {
    runStart_ = engine::Time::GameTimeExact();
    runOpen_ = true;
    gaugeStopped_ = false;
    peakRichness_ = host_.Richness();
    judged_.clear();
    aimFor_ = 1e9f;
    lastChoice_ = SIZE_MAX;
    if (report_) runReport_.BeginRun(host_, levelNumber_);
    WatchLevel();
}

float AutoPlayer::LevelProgress() const {
    CoreController* core = host_.Core();
    Player* player = core ? core->CurrentPlayer.Get() : nullptr;
    if (!player || core->CurrentSections.empty()) return 0.0f;
    const glm::vec3 body = player->GetTransform().Position();
    // Sections are passed in order: count the ends behind the character.
    int passed = 0;
    for (const auto& s : core->CurrentSections) {
        if (!s || !s->endLevel) continue;
        if (glm::dot(s->endLevel->Position() - body, s->endLevel->Forward()) > 0.0f) break;
        ++passed;
    }
    return static_cast<float>(passed) / static_cast<float>(core->CurrentSections.size());
}

void AutoPlayer::OnEndScreens(const std::string& state, double inState) {
    if (inState < kEndPause + hesitation_) return;  // a person reads the screen first
    if (state == "GS_WON") {
        // The tireless player stops the gauge and watches the video every
        // other win; a person when it feels like it, after a moment.
        if (!wantsGauge_) {
            wantsGauge_ = skill_.exact ? won_ % 2 == 1 : screenRandom_.NextDouble() < skill_.gaugeChance;
            if (!skill_.exact) {
                hesitation_ = screenRandom_.NextFloat(0.0f, 1.5f * (1.0f - skill_.level));
                return;
            }
        }
        hesitation_ = 0.0;
        const bool multiply = *wantsGauge_;
        if (multiply && !gaugeStopped_ && TapButton({kStopGauge})) {
            gaugeStopped_ = true;
            gaugeStoppedAt_ = engine::Time::RealTimeExact();
            return;
        }
        // The video comes a moment after the gauge stops: wait for it rather
        // than collect the plain coins; collect only if none came.
        if (gaugeStopped_ && engine::Time::RealTimeExact() - gaugeStoppedAt_ < kVideoWait) return;
        // The level-rewards popup: its gauge runs first, a person watches it.
        const bool reward = UiInspector::FindTappable(host_.GetScene(), kSkipReward) != nullptr;
        if (!reward) {
            rewardSeenAt_.reset();
        } else {
            const double now = engine::Time::RealTimeExact();
            if (!rewardSeenAt_) rewardSeenAt_ = now;
            if (now - *rewardSeenAt_ < kRewardPause) return;
        }
        TapButton({kCollect, kContinue, kEquipReward, kSkipReward, kOpenChest, kLeaveChestRoom, kPopupConfirm});
    } else if (state == "GS_GAME_OVER") {
        if (!wantsRevive_) {
            CoreController* core = host_.Core();
            const int top = core && core->def ? core->def->player.maxValueRich : 100;
            const float peakShare = static_cast<float>(peakRichness_) / static_cast<float>(std::max(top, 1));
            // The tireless player always watches the video; a person weighs
            // what a retry would cost, and thinks it over for a moment.
            const bool canRevive = revives_ && core && core->CanRevive();
            wantsRevive_ = canRevive && (skill_.exact || screenRandom_.NextDouble() < skill_.ReviveChance(progressAtLoss_, peakShare));
            if (!skill_.exact) {
                hesitation_ = screenRandom_.NextFloat(0.0f, 1.5f * (1.0f - skill_.level));
                return;
            }
        }
        hesitation_ = 0.0;
        if (*wantsRevive_ && TapButton({kRevive})) return;
        TapButton({kNoThanks, kRetry});
    }
}

void AutoPlayer::PrintSummary() {
    out_ << "summary runs " << runs_ << " won " << won_ << " lost " << (runs_ - won_) << " coins " << host_.Coins()
         << std::endl;
}

}  // namespace automation
