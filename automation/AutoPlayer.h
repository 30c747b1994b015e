#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "automation/RunReport.h"

namespace automation {

class GameHost;

// The built-in bot. It plays as a person would: waits a moment on the menu
// and starts the run, steers with one finger toward what it judges good by
// looking at the elements ahead, collects at the end and goes back to the
// menu. Each finished run prints one line:
//   run <n> level <number> <WON|LOST> score <s> mult <m> coins <total> richness <r> time <t>s
class AutoPlayer {
public:
    AutoPlayer(GameHost& host, int runsToPlay, std::ostream& out);

    // One JSON line per run goes here too, for balancing (--report).
    void SetReport(std::ostream* report) { report_ = report; }
    // Whether the bot takes the revive offer once per run (as after watching the video).
    void SetRevives(bool revives) { revives_ = revives; }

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
    void EndRun(bool won);

    GameHost& host_;
    std::ostream& out_;
    int runsToPlay_;
    int runs_ = 0, won_ = 0;

    std::string lastState_;
    double stateSince_ = 0.0;   // real time the current state began
    double runStart_ = 0.0;     // game time the run began
    std::int64_t levelNumber_ = 0;
    bool collected_ = false;
    bool revives_ = true;
    std::ostream* report_ = nullptr;
    RunReport runReport_;
    // The track elements of the level being played, found once per run.
    struct Watched {
        engine::Ref<engine::Component> element;
        float halfWidth;
    };
    std::vector<Watched> watched_;

    // The finger.
    bool fingerDown_ = false;
    bool liftNext_ = false;
    glm::vec2 finger_{0.0f};
    float desiredLane_ = 0.0f;
};

}  // namespace automation
