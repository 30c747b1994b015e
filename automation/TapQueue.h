#pragma once

#include <deque>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace automation {

// Finger changes waiting to reach the game, one per frame so that every phase
// is seen (a press and its release on the same frame would be lost).
class TapQueue {
public:
    void Push(const glm::vec2& pixels, engine::TouchPhase phase) { pending_.push_back({pixels, phase}); }
    // A press and a release at one point: a tap through the hit test.
    void Tap(const glm::vec2& pixels) {
        Push(pixels, engine::TouchPhase::Began);
        Push(pixels, engine::TouchPhase::Ended);
    }
    bool Empty() const { return pending_.empty(); }
    // Called from the backend's input hook: feeds the next change, if any.
    bool FeedNext(int fingerId = 0) {
        if (pending_.empty()) return false;
        const Change c = pending_.front();
        pending_.pop_front();
        engine::Input::FeedTouch(fingerId, c.pixels, c.phase);
        return true;
    }

private:
    struct Change {
        glm::vec2 pixels;
        engine::TouchPhase phase;
    };
    std::deque<Change> pending_;
};

}  // namespace automation
