/*
 * Listens to the run controller's start, win and loss events and forwards each to both the
 * publisher services and the progression analytics. The run is reached through the application
 * controller each time it is needed, so level and score are read at the moment of the event. The
 * listeners are added once, in OnStart; without a run at that point no run event is reported, but
 * the build name still is.
 */
#include "game/services/AnalyticsController.h"

#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "game/app/AppController.h"
#include "game/run/CoreController.h"
#include "game/run/ScoreController.h"
#include "game/services/ProgressionAnalytics.h"
#include "game/services/PublisherServices.h"
#include "toolkit/util/VersionUtils.h"

namespace game {

void AnalyticsController::Visit(engine::FieldVisitor& v) { engine::Field(v, "app", app); }

// The index counts from 0 and the name from 1: index 3 gives "level_4".
std::string AnalyticsController::LevelName(std::int64_t levelIdx) { return "level_" + std::to_string(levelIdx + 1); }

void AnalyticsController::OnStart() {
    CoreController* core = Core();
    if (!core) {
        engine::Log::Error("AnalyticsController has no application controller with a run (app): nothing is reported",
                           this);
    } else {
        core->onGameStarted.AddListener(this, [this] { OnGameStarted(); });
        core->onGameWon.AddListener(this, [this] { OnGameWon(); });
        core->onGameOver.AddListener(this, [this] { OnGameOver(); });
    }
    // Without the build's version resource, its construction values name the build.
    std::shared_ptr<toolkit::VersionData> version = toolkit::VersionUtils::GetVersionData();
    ProgressionAnalytics::Instance().SetBuild(version ? version->GetVersionName() : toolkit::VersionData{}.GetVersionName());
}

// Either link may be empty, so callers have to check for null.
CoreController* AnalyticsController::Core() const {
    AppController* a = app.Get();
    return a ? a->coreGame.Get() : nullptr;
}

std::string AnalyticsController::CurrentLevelName() const {
    CoreController* core = Core();
    // Without a run this falls back to index 0, which reads as "level_1".
    return LevelName(core ? core->CurrentLevelIdx : 0);
}

int AnalyticsController::CurrentScore() const {
    CoreController* core = Core();
    ScoreController* score = core ? core->scoreController.Get() : nullptr;
    // The score is 64-bit but the reports take an int, so it is clamped; a missing score
    // controller counts as 0.
    return ScoreController::ClampToCount(score ? score->Score : 0);
}

void AnalyticsController::OnGameStarted() {
    PublisherServices::Instance().ReportLevelStart(CurrentLevelName());
    // The progression event is named "game" for a start and a win, while a loss carries the
    // level's name; the publisher gets the level's name in all three cases.
    ProgressionAnalytics::Instance().AddProgressionEvent(ProgressionStatus::Start, "game");
}

void AnalyticsController::OnGameWon() {
    const int score = CurrentScore();
    ProgressionAnalytics::Instance().AddProgressionEvent(ProgressionStatus::Complete, "game", score);
    PublisherServices::Instance().ReportLevelEnd(true, score, CurrentLevelName());
}

void AnalyticsController::OnGameOver() {
    const int score = CurrentScore();
    const std::string level = CurrentLevelName();
    PublisherServices::Instance().ReportLevelEnd(false, score, level);
    // Uses the level name, not "game", so the failed events can be told apart by level.
    ProgressionAnalytics::Instance().AddProgressionEvent(ProgressionStatus::Fail, level, score);
}

}  // namespace game
