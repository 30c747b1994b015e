#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/backends/sdl_gl/GlRenderer.h"
#include "engine/backends/sdl_gl/HeapTrim.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Scene;

struct SdlGlOptions {
    int width = 540, height = 960;  // window size in screen points, portrait
    std::string title = "Fortune Dash";
    // Every frame lasts exactly 1/60 s and frames follow each other as fast as
    // they are drawn, as headless: a seed gives the same pictures every time
    // (screenshots, benchmarks). Otherwise frames last the real time they take
    // and are paced to the target frame rate.
    bool fixedClock = false;
    // Without a display, draw into an off-screen surface instead of failing
    // (pictures only: nobody sees the window).
    bool allowOffscreen = false;
    // Open the sound device (SDL audio); without one the game goes on silent.
    bool audio = true;
    // Shrink a window taller than the screen, keeping its shape.
    bool fitToDisplay = true;
    RendererSettings renderer;
};

// Puts a scene on a real device: an SDL2 window with an OpenGL ES 3.0
// context, touches and the mouse (the mouse drags as one finger), keys (the
// back key arrives as Escape), focus and minimise as the application's
// focus and pause. Each frame: input, the scene up to late update, drawing,
// then the end of the frame, then a wait to hold the target frame rate.
class SdlGlBackend {
public:
    static constexpr float kFixedFrameSeconds = 1.0f / 60.0f;

    // Opens the window; null with `error` saying what is missing (a display,
    // an OpenGL ES 3.0 context, working shaders).
    static std::unique_ptr<SdlGlBackend> Open(const SdlGlOptions& options, std::string& error);
    ~SdlGlBackend();
    SdlGlBackend(const SdlGlBackend&) = delete;
    SdlGlBackend& operator=(const SdlGlBackend&) = delete;

    // Called after the window's events are read and before the frame runs:
    // where the bot and automation feed their touches.
    std::function<void()> feedInput;

    // Tools drawn over the game (the inspector). eventHook sees each window
    // event first; when it answers true the event is the tool's and the game
    // never sees it. overlay draws after the scene, before the frame is shown
    // (and before a screenshot is read).
    std::function<bool(const SDL_Event&)> eventHook;
    std::function<void()> overlay;
    // The scene's drawing time in the last frame, in seconds; measured only
    // while an overlay is set.
    double LastRenderSeconds() const { return lastRenderSeconds_; }

    void RunFrame(Scene& scene);

    // Writes the next drawn frame to a PNG; `done` hears whether it worked.
    using ScreenshotDone = std::function<void(bool ok, const std::string& error)>;
    void RequestScreenshot(std::string path, ScreenshotDone done);

    // Pixels of the drawing surface (more than the window's points on high-DPI screens).
    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }
    GlRenderer& Renderer() { return *renderer_; }
    const std::string& VideoDriver() const { return driver_; }
    const std::string& GlVersion() const { return glVersion_; }
    // For tools that draw with the window's context.
    SDL_Window* Window() const { return window_; }
    void* GlContext() const { return context_; }

    // Seconds from Open() to the end of the first drawn frame (0 until then).
    double FirstFrameSeconds() const { return firstFrameSeconds_; }
    long long FramesDrawn() const { return framesDrawn_; }

private:
    bool ownsAudio_ = false;  // the sound device was opened here
    SdlGlBackend() = default;
    void PumpEvents(Scene& scene);
    void HandleWindowEvent(const SDL_Event& event, Scene& scene);
    void UpdateDrawableSize();
    glm::vec2 WindowToPixels(float x, float y) const;
    int FingerIndex(std::int64_t sdlFinger, bool allocate);
    void CancelTouches();
    void Pace();

    SdlGlOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
    std::unique_ptr<GlRenderer> renderer_;
    std::string driver_, glVersion_;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    int windowWidth_ = 1, windowHeight_ = 1;
    bool minimised_ = false;
    bool mouseDown_ = false;
    std::unordered_map<std::int64_t, int> fingers_;  // SDL's finger ids to ours, 0 first

    using Clock = std::chrono::steady_clock;
    Clock::time_point opened_{}, lastFrame_{}, nextFrame_{};
    bool firstFrame_ = true;
    double firstFrameSeconds_ = 0.0;
    long long framesDrawn_ = 0;
    double lastRenderSeconds_ = 0.0;

    std::string screenshotPath_;
    ScreenshotDone screenshotDone_;
    HeapTrim heapTrim_;
};

}  // namespace engine
