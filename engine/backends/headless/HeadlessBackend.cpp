/*
 * Advances a scene on a fixed clock. RunSeconds turns a duration into a frame count, RunFrames
 * loops over RunFrame until a quit is requested, and a frame opens input, lets feedInput act, then
 * ticks the scene.
 */
#include "engine/backends/headless/HeadlessBackend.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"

namespace engine {

HeadlessBackend::HeadlessBackend(Scene& scene, int screenWidth, int screenHeight) : scene_(scene) {
    Input::SetScreenSize(screenWidth, screenHeight);
}

void HeadlessBackend::RunFrame() {
    Input::BeginFrame();
    if (feedInput) feedInput();
    scene_.Tick(kFrameSeconds);
}

int HeadlessBackend::RunFrames(int frames) {
    int run = 0;
    for (; run < frames && !QuitRequested(); ++run) RunFrame();
    return run;
}

int HeadlessBackend::RunSeconds(float seconds) {
    // Rounded rather than truncated, so 0.5 s gives 30 frames even if the division lands just
    // below.
    return RunFrames(static_cast<int>(std::lround(seconds / kFrameSeconds)));
}

bool HeadlessBackend::QuitRequested() const { return Application::QuitRequested(); }

}  // namespace engine
