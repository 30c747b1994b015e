#pragma once

namespace engine {

// The clock state of the running world. One per process: the frame cycle
// writes it, everything else reads it through Time.
struct TimeState {
    double gameTime = 0.0;       // scaled, seconds since start
    double realTime = 0.0;       // unscaled, seconds since start
    double fixedTime = 0.0;      // scaled time of the last fixed step
    float deltaTime = 0.0f;      // scaled duration of this frame
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 1.0f / 60.0f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // longest frame the game clock accepts
    long long frameCount = 0;
    int targetFrameRate = -1;    // -1: as fast as the backend likes
    bool inFixedStep = false;
};

// Static read access to the clock, the way gameplay code asks for it.
class Time {
public:
    static float GameTime() { return static_cast<float>(state_.gameTime); }
    static double GameTimeExact() { return state_.gameTime; }
    static float RealTime() { return static_cast<float>(state_.realTime); }
    static double RealTimeExact() { return state_.realTime; }
    // Inside a fixed step the frame duration is the step's, as gameplay expects.
    static float DeltaTime() { return state_.inFixedStep ? state_.fixedDeltaTime : state_.deltaTime; }
    static float UnscaledDeltaTime() { return state_.unscaledDeltaTime; }
    static float FixedDeltaTime() { return state_.fixedDeltaTime; }
    static float TimeScale() { return state_.timeScale; }
    static void SetTimeScale(float scale) { state_.timeScale = scale < 0.0f ? 0.0f : scale; }
    static long long FrameCount() { return state_.frameCount; }
    static int TargetFrameRate() { return state_.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { state_.targetFrameRate = fps; }

    // Written by the frame cycle (and by tests that drive time by hand).
    static TimeState& State() { return state_; }
    static void Reset() { state_ = TimeState{}; }

private:
    static inline TimeState state_{};
};

}  // namespace engine
