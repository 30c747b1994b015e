#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "automation/RunReport.h"
#include "automation/TapQueue.h"

namespace automation {

class GameHost;

// The built-in bot. It plays as a person would, through the screens: looks at
// the main menu a moment and presses start, steers with one finger toward
// what it judges good by looking at the elements ahead, and on the end
// screens presses collect (or stops the multiplier gauge and watches the
// video every other win), revive once (watching the video) or retry. Every
// press is a finger on the button's centre, through the interface's hit test.
// Each finished run prints one line:
//   run <n> level <number> <WON|LOST> score <s> mult <m> coins <total> richness <r> time <t>s
class AutoPlayer {
public:
    AutoPlayer(GameHost& host, int runsToPlay, std::ostream& out);

    // One JSON line per run goes here too, for balancing (--report).
    void SetReport(std::ostream* report) { report_ = report; }
    // Whether the bot takes the revive offer once per run (watching the video).
    void SetRevives(bool revives) { revives_ = revives; }
    // 1 steers to the best lane every time; 0 to the worst (a player who
    // loses, for checks and pictures of the end of a lost run); between, a
    // share of the choices goes wrong, drawn from the seed.
    void SetSkill(float skill) { skill_ = skill; }

    // Wired into the backend's input hook: the finger for this frame.
    void FeedInput();
    // Called after each frame: follows the run and takes the menu decisions.
    void AfterFrame();

    bool Done() const { return runsToPlay_ > 0 && runs_ >= runsToPlay_; }
    int Runs() const { return runs_; }
    int Won() const { return won_; }
    void PrintSummary();

    // The lane the bot wants, in the character's local x (for tests).
    float DesiredLane() const { return desiredLane_; }

private:
    struct Seen {
        glm::vec3 position;
        float halfWidth;
        float value;
    };
    void Steer();
    float ChooseLane(float currentX, float leftLimit, float rightLimit);
    void CollectAhead(std::vector<Seen>& out) const;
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
    float skill_ = 1.0f;
    int choiceFrames_ = 0;
    bool wrongChoice_ = false;
    engine::Random random_;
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
    std::ostream* report_ = nullptr;
    RunReport runReport_;
    // The track elements of the level being played, found once per run.
    struct Watched {
        engine::Ref<engine::Component> element;
        float halfWidth;
    };
    std::vector<Watched> watched_;

    // The finger: steering during the run, taps on the screens.
    TapQueue taps_;
    bool fingerDown_ = false;
    bool liftNext_ = false;
    glm::vec2 finger_{0.0f};
    float desiredLane_ = 0.0f;
};

}  // namespace automation
