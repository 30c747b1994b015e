/*
 * Collects touch, pointer and key events in one process-wide state and presents them frame by
 * frame. The Feed methods write events as they arrive, the queries read the state, and BeginFrame
 * separates the frames: it drops finished touches, delivers ends and begins that were held back,
 * and clears the down and up flags. It therefore has to run before the events of a frame are fed,
 * or their flags would be lost unseen.
 */
#include "engine/input/Input.h"

#include <bitset>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

struct TouchRecord {
    Touch touch;
    glm::vec2 frameStart{0.0f};            // position when the frame began
    std::optional<TouchPhase> pendingEnd;  // an end that arrived in the touch's first frame
    glm::vec2 pendingEndPosition{0.0f};

    bool Finished() const { return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled; }
    // A touch with a pending end takes no more events, although queries still show it as Began.
    bool Live() const { return !Finished() && !pendingEnd; }
};

struct InputState {
    std::vector<TouchRecord> touches;
    // Touches that began on a finger whose previous touch ends this frame.
    std::vector<std::pair<int, glm::vec2>> deferredBegins;
    glm::vec2 pointer{0.0f};
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
    std::bitset<kKeyCount> keysHeld;
    std::bitset<kKeyCount> keysDown;
    std::bitset<kKeyCount> keysUp;
    int screenWidth = 1080;
    int screenHeight = 1920;
};

InputState& State() {
    // Built on first use, so callers do not depend on the order in which static objects are
    // initialised.
    static InputState state;
    return state;
}

size_t KeyIndex(Key key) {
    auto index = static_cast<size_t>(key);
    // The bitset's index operator does not check its range, so a key outside it falls back to slot
    // 0.
    return index < kKeyCount ? index : 0;
}

TouchRecord* FindLive(int fingerId) {
    for (auto& record : State().touches)
        if (record.touch.fingerId == fingerId && record.Live()) return &record;
    return nullptr;
}

// Ended touches stay listed until the next BeginFrame, which is what lets this find them.
bool HasTouchEndingThisFrame(int fingerId) {
    for (const auto& record : State().touches)
        if (record.touch.fingerId == fingerId && !record.Live()) return true;
    return false;
}

void AddBegan(int fingerId, glm::vec2 position) {
    TouchRecord record;
    record.touch = Touch{fingerId, position, glm::vec2(0.0f), TouchPhase::Began};
    record.frameStart = position;
    State().touches.push_back(record);
}

}  // namespace

void Input::BeginFrame() {
    InputState& state = State();
    // Runs before pending ends are applied below; the other way round, those touches would vanish
    // before a query could see them end.
    std::erase_if(state.touches, [](const TouchRecord& record) { return record.Finished(); });
    for (auto& record : state.touches) {
        Touch& touch = record.touch;
        if (record.pendingEnd) {
            touch.phase = *record.pendingEnd;
            // Taken before the position is overwritten: a touch at x 100 lifted at x 130 reports a
            // delta of 30.
            touch.deltaPosition = record.pendingEndPosition - touch.position;
            touch.position = record.pendingEndPosition;
            record.pendingEnd.reset();
        } else {
            touch.phase = TouchPhase::Stationary;
            touch.deltaPosition = glm::vec2(0.0f);
        }
        record.frameStart = touch.position;
    }
    // Added after the loop, which would otherwise turn a new Began into Stationary straight away.
    for (const auto& [fingerId, position] : state.deferredBegins) AddBegan(fingerId, position);
    state.deferredBegins.clear();

    // Held flags carry over between frames, while down and up flags last for one.
    state.pointerDown = false;
    state.pointerUp = false;
    state.keysDown.reset();
    state.keysUp.reset();
}

void Input::FeedTouch(int fingerId, glm::vec2 position, TouchPhase phase) {
    TouchRecord* record = FindLive(fingerId);
    switch (phase) {
        case TouchPhase::Began:
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!record) {
                // A finger first seen moving still starts with Began.
                if (HasTouchEndingThisFrame(fingerId)) State().deferredBegins.emplace_back(fingerId, position);
                else AddBegan(fingerId, position);
                return;
            }
            // A repeated position changes nothing, so a Began or Moved from earlier in the frame
            // stands.
            if (position == record->touch.position) return;
            record->touch.position = position;
            // Measured from the start of the frame, not from the last event: going from x 100 to
            // 110 and then 125 gives 25.
            record->touch.deltaPosition = position - record->frameStart;
            // Began outranks Moved during the first frame, or readers would miss the start of the
            // touch.
            if (record->touch.phase != TouchPhase::Began) record->touch.phase = TouchPhase::Moved;
            return;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!record) return;
            // For a tap shorter than a frame, Began stays visible now and BeginFrame delivers the
            // end in the next one.
            if (record->touch.phase == TouchPhase::Began) {
                record->pendingEnd = phase;
                record->pendingEndPosition = position;
                return;
            }
            record->touch.phase = phase;
            record->touch.position = position;
            record->touch.deltaPosition = position - record->frameStart;
            return;
    }
}

void Input::FeedPointer(glm::vec2 position, bool primaryDown) {
    InputState& state = State();
    state.pointer = position;
    // Down and up come from changes of the held flag, so repeated reports of one state set
    // nothing. A press and release within one frame leave both set.
    if (primaryDown && !state.pointerHeld) state.pointerDown = true;
    if (!primaryDown && state.pointerHeld) state.pointerUp = true;
    state.pointerHeld = primaryDown;
}

void Input::FeedMouseAsTouch(float x, float y, bool down) {
    glm::vec2 position(x, y);
    FeedPointer(position, down);
    // The mouse plays finger 0. Movement with the button up reaches the pointer but creates no
    // touch.
    bool touching = FindLive(0) != nullptr;
    if (down) FeedTouch(0, position, touching ? TouchPhase::Moved : TouchPhase::Began);
    else if (touching) FeedTouch(0, position, TouchPhase::Ended);
}

void Input::FeedKeyDown(Key key) {
    size_t index = KeyIndex(key);
    // Systems may repeat key-down events while a key is held; only the first one counts as a
    // press.
    if (!State().keysHeld[index]) State().keysDown[index] = true;
    State().keysHeld[index] = true;
}

void Input::FeedKeyUp(Key key) {
    size_t index = KeyIndex(key);
    State().keysHeld[index] = false;
    State().keysUp[index] = true;
}

void Input::SetScreenSize(int width, int height) {
    // Gameplay divides by these; a minimised window must not make them zero.
    State().screenWidth = width > 0 ? width : 1;
    State().screenHeight = height > 0 ? height : 1;
}

int Input::TouchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("Input::GetTouch(" + std::to_string(index) + ") with " + std::to_string(touches.size()) +
                   " touches");
        return Touch{};
    }
    return touches[static_cast<size_t>(index)].touch;
}

glm::vec2 Input::PointerPosition() { return State().pointer; }
bool Input::PointerDown() { return State().pointerDown; }
bool Input::PointerHeld() { return State().pointerHeld; }
bool Input::PointerUp() { return State().pointerUp; }

// Key::Unknown never reads as pressed, even if it was fed.
bool Input::GetKey(Key key) { return key != Key::Unknown && State().keysHeld[KeyIndex(key)]; }
bool Input::GetKeyDown(Key key) { return key != Key::Unknown && State().keysDown[KeyIndex(key)]; }
bool Input::GetKeyUp(Key key) { return key != Key::Unknown && State().keysUp[KeyIndex(key)]; }

int Input::ScreenWidth() { return State().screenWidth; }
int Input::ScreenHeight() { return State().screenHeight; }

// Also puts the screen size back to its default of 1080 by 1920.
void Input::Reset() { State() = InputState{}; }

}  // namespace engine
