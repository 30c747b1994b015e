#pragma once

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Positions are in pixels with the origin at the bottom-left corner of the
// screen, x to the right and y up.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

// Keys the game reacts to. A phone's back button arrives as Escape.
enum class Key {
    Unknown,
    Escape,
    Back = Escape,
    Return,
    Space,
    Tab,
    Backspace,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// The input state of the current frame. The backend feeds it from its events
// between BeginFrame() calls; gameplay reads it through the static accessors.
class Input {
public:
    // ---- backend side ----
    // Starts a frame: touches that began or moved become stationary, ended and
    // cancelled ones are dropped, this-frame button and key flags clear.
    static void BeginFrame();
    // One touch event. Several events in one frame merge: a touch that begins
    // and ends in the same frame reads Began now and Ended next frame, so no
    // tap goes unseen.
    static void FeedTouch(int fingerId, glm::vec2 position, TouchPhase phase);
    // The pointer position and whether the primary button is down now.
    static void FeedPointer(glm::vec2 position, bool primaryDown);
    // The mouse standing in for touch 0 (and feeding the pointer too): call it
    // with each mouse event or once a frame with the mouse's state.
    static void FeedMouseAsTouch(float x, float y, bool down);
    static void FeedKeyDown(Key key);
    static void FeedKeyUp(Key key);
    static void SetScreenSize(int width, int height);

    // ---- gameplay side ----
    static int TouchCount();
    // An index outside [0, TouchCount()) logs an error and gives a cancelled touch.
    static Touch GetTouch(int index);

    static glm::vec2 PointerPosition();
    static bool PointerDown();  // pressed this frame
    static bool PointerHeld();
    static bool PointerUp();    // released this frame

    static bool GetKey(Key key);      // held
    static bool GetKeyDown(Key key);  // pressed this frame
    static bool GetKeyUp(Key key);    // released this frame

    static int ScreenWidth();
    static int ScreenHeight();

    // Everything back to start-up values: no touches, a 1080x1920 screen.
    static void Reset();
};

}  // namespace engine
