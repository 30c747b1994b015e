/*
 * Feeds Input hand-made frames and checks what a game would read back: touches, pointer, keys and
 * screen size. A frame opens with BeginFrame, then the Feed calls bring events in, then the
 * queries are read. BeginFrame ages what the previous frame left, so the same query can answer
 * differently on either side of it. Input's state is static, so the fixture resets it before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

class InputFrames : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

struct MouseFrame {
    float x, y;
    bool down;
    int touches;       // expected touch count after the frame's feed
    TouchPhase phase;  // expected phase of touch 0 when there is one
};

// The phase comes from comparing a frame with the one before: button newly down gives Began, down
// and moved gives Moved, newly up gives Ended. The release row also moves, from (15, 20) to (18,
// 25): Ended wins over Moved, yet the new position is still reported.
TEST_F(InputFrames, MouseStandsInForTouchZero) {
    const std::vector<MouseFrame> frames = {
        {10, 20, false, 0, TouchPhase::Canceled},  // hovering: no touch
        {10, 20, true, 1, TouchPhase::Began},
        {10, 20, true, 1, TouchPhase::Stationary},  // held still
        {15, 20, true, 1, TouchPhase::Moved},
        {15, 20, true, 1, TouchPhase::Stationary},
        {18, 25, false, 1, TouchPhase::Ended},
        {18, 25, false, 0, TouchPhase::Canceled},  // gone the frame after
        {30, 30, true, 1, TouchPhase::Began},      // a new touch
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        const MouseFrame& f = frames[i];
        Input::BeginFrame();
        Input::FeedMouseAsTouch(f.x, f.y, f.down);
        ASSERT_EQ(Input::TouchCount(), f.touches) << "frame " << i;
        // The phase in rows without a touch is filler, and asking for touch 0 then would log an
        // error.
        if (f.touches == 0) continue;
        Touch touch = Input::GetTouch(0);
        EXPECT_EQ(touch.phase, f.phase) << "frame " << i;
        EXPECT_EQ(touch.fingerId, 0);
        EXPECT_EQ(touch.position, glm::vec2(f.x, f.y)) << "frame " << i;
    }
}

TEST_F(InputFrames, MovedTouchReportsItsTravelSinceLastFrame) {
    Input::BeginFrame();
    Input::FeedTouch(4, {100, 100}, TouchPhase::Began);
    Input::BeginFrame();
    Input::FeedTouch(4, {110, 100}, TouchPhase::Moved);
    Input::FeedTouch(4, {125, 90}, TouchPhase::Moved);
    // Both moves add up: (125, 90) less (100, 100) is (25, -10), not the last step's (15, -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(25, -10));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
}

TEST_F(InputFrames, TapWithinOneFrameIsSeenBeganThenEnded) {
    Input::BeginFrame();
    Input::FeedTouch(1, {5, 5}, TouchPhase::Began);
    Input::FeedTouch(1, {6, 5}, TouchPhase::Ended);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // The same finger touching again before the end was shown waits its turn.
    Input::FeedTouch(1, {50, 50}, TouchPhase::Began);
    EXPECT_EQ(Input::TouchCount(), 1);

    // Nothing new is fed here: the held-back end and the second press both come out now, as two
    // entries for one finger.
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(6, 5));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(50, 50));

    // The ended touch leaves and the newer one slides to index 0, so an index does not identify a
    // touch across frames.
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputFrames, CanceledTouchAndStrayEvents) {
    Input::BeginFrame();
    Input::FeedTouch(2, {1, 1}, TouchPhase::Ended);  // never began: ignored
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::FeedTouch(2, {1, 1}, TouchPhase::Moved);  // first seen moving: begins
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    Input::FeedTouch(2, {1, 1}, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);

    // The capture must exist before the call, since reading a touch that is not there logs one
    // error and returns a Canceled touch.
    LogCapture log;
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(InputFrames, PointerAndKeysHoldOnlyForTheirFrame) {
    Input::BeginFrame();
    Input::FeedPointer({3, 4}, true);
    Input::FeedPointer({3, 4}, false);  // click inside one frame
    Input::FeedKeyUp(Key::Escape);
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
    // Escape was fed and Back is asked for: the two answer as one key.
    EXPECT_TRUE(Input::GetKeyUp(Key::Back));
    EXPECT_FALSE(Input::GetKeyUp(Key::R));

    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_FALSE(Input::PointerUp());
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(3, 4));

    // Held lasts across BeginFrame without further events, while the press edge is gone after one
    // frame.
    Input::FeedPointer({3, 4}, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerDown());
}

TEST_F(InputFrames, ScreenSizeNeverDropsToZero) {
    Input::SetScreenSize(720, 1280);
    EXPECT_EQ(Input::ScreenHeight(), 1280);
    // Each side is raised to at least 1 on its own, so a width-to-height ratio stays defined.
    Input::SetScreenSize(0, -5);
    EXPECT_EQ(Input::ScreenWidth(), 1);
    EXPECT_EQ(Input::ScreenHeight(), 1);
}

}  // namespace
