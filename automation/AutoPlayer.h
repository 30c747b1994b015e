#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "automation/BotSkill.h"
#include "automation/HumanFinger.h"
#include "automation/RunReport.h"
#include "automation/TapQueue.h"

namespace automation {

class GameHost;

// The built-in bot. It plays as a person would, through the screens: looks at
// the main menu a moment and presses start, steers with one finger toward
// what it judges good by looking at the elements ahead, and on the end
// screens presses collect (or stops the multiplier gauge and watches the
// video), revive once (watching the video) or retry. Every press is a finger
// on the button's centre, through the interface's hit test. How well it plays
// is its skill (BotSkill); every chance it takes is drawn from the session
// seed, so one seed gives one session.
// Each finished run prints one line:
//   run <n> level <number> <WON|LOST> score <s> mult <m> coins <total> richness <r> time <t>s
class AutoPlayer {
public:
    AutoPlayer(GameHost& host, int runsToPlay, std::ostream& out);

    // One JSON line per run goes here too, for balancing (--report).
    void SetReport(std::ostream* report) { report_ = report; }
    // Whether the bot takes the revive offer once per run (watching the video).
    void SetRevives(bool revives) { revives_ = revives; }
    // 1 plays the best lane every time, at once and exactly; 0.5 is a casual
    // person; 0 cannot tell good from bad and loses (see BotSkill).
    void SetSkill(float skill);
    const BotSkill& Skill() const { return skill_; }

    // Wired into the backend's input hook: the finger for this frame.
    void FeedInput();
    // Called after each frame: follows the run and takes the menu decisions.
    void AfterFrame();

    bool Done() const { return runsToPlay_ > 0 && runs_ >= runsToPlay_; }
    int Runs() const { return runs_; }
    int Won() const { return won_; }
    void PrintSummary();

    // The lane the bot judges best from what it sees now, and the one its
    // finger heads for (what it judged a reaction time ago, give or take its
    // aim), in the character's local x (for tests).
    float DesiredLane() const { return desiredLane_; }
    float AimedLane() const { return aimedLane_; }

private:
    struct Seen {
        glm::vec3 position;
        float halfWidth;
        float value;
        std::size_t watched;  // index in watched_
        bool choice;          // a choice a person can get wrong
    };
    void Steer();
    float ChooseLane(float currentX, float leftLimit, float rightLimit);
    void CollectAhead(std::vector<Seen>& out) const;
    // Judges once what came into sight this frame: a person takes some of it
    // the wrong way, and keeps to that until it is passed.
    void JudgeNew(std::vector<std::pair<float, Seen*>>& newlySeen, float speed);
    // The lane it acts on now: what it judged a reaction time ago, plus aim.
    float ReactedLane(float wanted, float currentX);
    void HumanFingerStep(float aimX, float targetWorldX, float sensibility);
    float LevelProgress() const;
    void BeginRun();
    void WatchLevel();
    void CaptureEnd(bool won);
    void PrintRun();
    // Presses the first button on screen whose click calls one of `calls`.
    bool TapButton(std::initializer_list<const char*> calls);
    void OnEndScreens(const std::string& state, double inState);

    GameHost& host_;
    std::ostream& out_;
    int runsToPlay_;
    int runs_ = 0, won_ = 0;

    std::string lastState_;
    double stateSince_ = 0.0;   // real time the current state began
    double runStart_ = 0.0;     // game time the run began
    std::int64_t levelNumber_ = 0;
    bool revives_ = true;
    BotSkill skill_;
    // Separate streams, so that a change in how it steers does not change
    // what it decides on the screens.
    engine::Random aimRandom_, choiceRandom_, screenRandom_;
    int peakRichness_ = 0;    // this run's, for the revive decision
    float progressAtLoss_ = 0.0f;
    // Decisions taken once per end screen, reset when the state changes.
    std::optional<bool> wantsGauge_, wantsRevive_;
    double hesitation_ = 0.0;
    bool runOpen_ = false;     // a run started and its line is not printed yet
    struct Ending {
        bool won = false;
        std::int64_t score = 0;
        int mult = 0, richness = 0;
        double seconds = 0.0;
        nlohmann::json report;
    } ending_;
    double lastTap_ = -1e9;    // real time of the last press
    bool gaugeStopped_ = false;  // this run's multiplier gauge was stopped
    double gaugeStoppedAt_ = 0.0;
    std::optional<double> rewardSeenAt_;  // real time the level-rewards popup came up
    std::ostream* report_ = nullptr;
    RunReport runReport_;
    // The track elements of the level being played, found once per run.
    struct Watched {
        engine::Ref<engine::Component> element;
        float halfWidth;
        bool seen = false;       // came into sight once
        bool misjudged = false;  // and was taken the wrong way
    };
    std::vector<Watched> watched_;
    std::size_t lastChoice_ = SIZE_MAX;  // the latest choice seen, in watched_

    // What it judged, frame by frame, waiting out the reaction time.
    std::deque<std::pair<double, float>> judged_;
    float aimError_ = 0.0f, aimFor_ = 1e9f, aimedLane_ = 0.0f;

    // The finger: steering during the run, taps on the screens.
    TapQueue taps_;
    bool fingerDown_ = false;
    bool liftNext_ = false;
    glm::vec2 finger_{0.0f};
    HumanFinger humanFinger_{0.0f, 1.0f, 0.0f};
    float desiredLane_ = 0.0f;
};

}  // namespace automation
