#pragma once

#include <functional>

namespace engine {

class Scene;

// Drives a scene without a window or audio device: a fixed 60 Hz clock that
// runs as fast as the machine allows. Each frame lasts exactly 1/60 s, so at
// the target rate every frame has one fixed step.
class HeadlessBackend {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit HeadlessBackend(Scene& scene, int screenWidth = 1080, int screenHeight = 1920);

    // Called after input is opened for the frame and before the frame runs:
    // where scripted touches are fed.
    std::function<void()> feedInput;

    void RunFrame();
    // Runs frames until `frames` have passed or the application asked to quit.
    // Returns the frames run.
    int RunFrames(int frames);
    int RunSeconds(float gameOrRealSeconds);
    bool QuitRequested() const;

private:
    Scene& scene_;
};

}  // namespace engine
