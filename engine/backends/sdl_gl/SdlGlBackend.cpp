/*
 * Runs the game in an SDL window: Open builds video, window, GL context, renderer and sound in
 * that order, and the destructor takes them down in reverse dependency order. RunFrame is then
 * called once per frame and drives the rest: it pumps SDL's events into Input and the scene,
 * draws, serves a waiting screenshot, swaps and paces. The event handlers and the drawing share
 * the drawable size and the minimised flag, so a resize or a minimise read at the start of a frame
 * already holds for its picture.
 */
#include "engine/backends/sdl_gl/SdlGlBackend.h"

#include "engine/audio/AudioSystem.h"
#include "engine/backends/sdl_gl/SdlAudioDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <SDL.h>

#include "engine/backends/sdl_gl/GlApi.h"
#include "engine/backends/sdl_gl/KeepLibrariesLoaded.h"
#include "engine/backends/sdl_gl/Screenshot.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/ui/InputField.h"

namespace engine {

namespace {

// The letter, digit and function key ranges are mapped by offset, so Key must keep A, Alpha0 and
// F1 each followed by their successors in order: SDLK_c is 2 past SDLK_a and becomes Key::A + 2.
// Keys without a mapping come out as Unknown.
Key KeyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        default:
            return Key::Unknown;
    }
}

// A null name, meaning no driver is running, counts as not off screen.
bool IsOffscreenDriver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

}  // namespace

std::unique_ptr<SdlGlBackend> SdlGlBackend::Open(const SdlGlOptions& options, std::string& error) {
    // From here on an early return destroys this half-built object, and its destructor releases
    // only what has been set so far.
    std::unique_ptr<SdlGlBackend> b(new SdlGlBackend());
    b->options_ = options;
    b->opened_ = Clock::now();

    // A click that focuses the window is a tap too; a touch is not also a mouse.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // With no display at all, say so at once (or go straight off screen)
    // instead of letting SDL probe each windowing system in turn.
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
#ifdef __EMSCRIPTEN__
    const bool inPage = true;  // the page's canvas is the display
#else
    const bool inPage = false;
#endif
    // An SDL_VIDEODRIVER set by the user counts as a choice of display, so it skips this shortcut
    // and goes to SDL.
    if (!inPage && !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        if (!options.allowOffscreen) {
            error = "no display to open a window on (DISPLAY is not set): run under a desktop or xvfb-run, or use "
                    "--headless";
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // A busy X server (Xvfb on a loaded machine) now and then hangs up on a
    // new client at once; SDL then falls back to its off-screen driver without
    // a word. With a display named and no driver asked for, ask again.
    const bool displayNamed = (set("DISPLAY") || set("WAYLAND_DISPLAY")) && !set("SDL_VIDEODRIVER");
    constexpr int kAttempts = 5;
    const char* driver = nullptr;
    // Without a named display there is one try. With one there are up to five, with waits of 20,
    // 40, 60 and 80 ms between them, 200 ms in all. If the last try still lands on an off-screen
    // driver, the loop ends with video up and the check below decides whether that is acceptable.
    for (int attempt = 1;; ++attempt) {
        const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        driver = up ? SDL_GetCurrentVideoDriver() : nullptr;
        if (up && !(displayNamed && IsOffscreenDriver(driver))) break;
        if (!displayNamed || attempt == kAttempts) {
            if (!up) {
                error = std::string("no display to open a window on: ") + SDL_GetError();
                return nullptr;
            }
            break;
        }
        // Video has to be shut down before the next try, or SDL would keep the driver it already
        // picked.
        if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
    }
    // Set only once video is up, so the destructor's SDL_QuitSubSystem matches exactly one
    // successful init.
    b->ownsVideo_ = true;
    b->driver_ = driver ? driver : "";
    // This also refuses an off-screen driver that was asked for through SDL_VIDEODRIVER, unless
    // the options allow it.
    if (IsOffscreenDriver(driver) && !options.allowOffscreen) {
        error = displayNamed ? "no display to open a window on (the display '" +
                                   std::string(set("DISPLAY") ? std::getenv("DISPLAY") : std::getenv("WAYLAND_DISPLAY")) +
                                   "' refused " + std::to_string(kAttempts) + " connections)"
                             : "no display to open a window on (video driver '" + b->driver_ +
                                   "'; DISPLAY is not set): run under a desktop or xvfb-run, or use --headless";
        return nullptr;
    }

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    int width = std::max(options.width, 1), height = std::max(options.height, 1);
    SDL_Rect usable;
#ifdef __EMSCRIPTEN__
    // In a page the "display" is the browser window and the page's style
    // sizes the canvas: shrinking to it would only make the canvas smaller.
    const bool fit = false;
#else
    const bool fit = options.fitToDisplay;
#endif
    // The window is scaled to 95% of the usable height, with one factor for both sides. For
    // 540x960 on 768 usable points the factor is 729.6 / 960 = 0.76, which gives 410x730. Only the
    // height is checked, and a window that fits is left alone.
    if (fit && !IsOffscreenDriver(driver) && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        usable.h > 0 && height > usable.h) {
        const float shrink = static_cast<float>(usable.h) * 0.95f / static_cast<float>(height);
        width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * shrink)));
        height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * shrink)));
    }
    b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->window_) {
        error = std::string("no OpenGL ES 3.0 window: ") + SDL_GetError();
        return nullptr;
    }
    b->context_ = SDL_GL_CreateContext(b->window_);
    if (!b->context_) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    b->glVersion_ = version ? version : "";
    int major = 0;
    // The number starts after the 10 characters of the prefix, so "OpenGL ES 3.2" gives 3. A
    // string without the prefix, such as a desktop GL version, leaves major at 0 and is refused.
    if (b->glVersion_.rfind("OpenGL ES ", 0) == 0) major = std::atoi(b->glVersion_.c_str() + 10);
    if (major < 3) {
        error = "no OpenGL ES 3.0 context (the driver gives '" + b->glVersion_ + "')";
        return nullptr;
    }
    // Frames are paced by the target frame rate, not the display.
    SDL_GL_SetSwapInterval(0);

    // The renderer needs the context created above to be current, which SDL_GL_CreateContext has
    // already seen to.
    b->renderer_ = std::make_unique<GlRenderer>(options.renderer);
    std::string shaderError;
    if (!b->renderer_->Init(shaderError)) {
        error = "the renderer cannot start on '" + b->glVersion_ + "': " + shaderError;
        return nullptr;
    }
    b->UpdateDrawableSize();
    // Sound comes after every step that can fail, so a failed Open never leaves a device in the
    // global AudioSystem. No sound is not an error here; ownsAudio_ just stays false.
    if (options.audio) b->ownsAudio_ = SdlAudioDevice::OpenInto(AudioSystem::Instance());
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info("Window " + std::to_string(b->drawableWidth_) + "x" + std::to_string(b->drawableHeight_) + " on " +
              b->driver_ + ", " + b->glVersion_ + " (" + (renderer ? renderer : "?") + ")");
    return b;
}

SdlGlBackend::~SdlGlBackend() {
    // The GL driver (and the sound libraries) SDL loaded stay to the end of
    // the process: unloaded, their lifelong allocations would read as leaks.
    if (ownsVideo_) KeepLibrariesLoaded();
    // The AudioSystem is a singleton that outlives this backend, so it must be moved off the SDL
    // device here.
    if (ownsAudio_) AudioSystem::Instance().UseNullDevice();  // before SDL lets the device go
    renderer_.reset();  // its GL objects go while the context is still there
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last part of SDL in use: let it release what it holds (its D-Bus link).
    if (ownsVideo_ && SDL_WasInit(0) == 0) SDL_Quit();
}

void SdlGlBackend::UpdateDrawableSize() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    // Falls back to one pixel per window point when SDL reports no drawable size.
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = windowWidth_;
        drawableHeight_ = windowHeight_;
    }
    Input::SetScreenSize(drawableWidth_, drawableHeight_);
}

// For a 540x960 window with a 1080x1920 surface both scales are 2, so the point (270, 240) becomes
// the pixel (540, 1920 - 480 = 1440). The max with 1 keeps a zero-sized window from dividing by
// zero.
glm::vec2 SdlGlBackend::WindowToPixels(float x, float y) const {
    // SDL counts points from the top left; the game counts pixels from the bottom left.
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(std::max(windowWidth_, 1));
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(std::max(windowHeight_, 1));
    return {x * sx, static_cast<float>(drawableHeight_) - y * sy};
}

// Gives each SDL finger the lowest index not in use: with 0 and 1 held, lifting 0 lets the next
// finger take 0 while the other keeps 1. Only a finger going down may allocate; for an unknown
// finger otherwise the answer is -1 and the caller drops the event.
int SdlGlBackend::FingerIndex(std::int64_t sdlFinger, bool allocate) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    int index = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == index; })) ++index;
    fingers_.emplace(sdlFinger, index);
    return index;
}

void SdlGlBackend::CancelTouches() {
    for (const auto& [id, index] : fingers_) Input::FeedTouch(index, glm::vec2(0.0f), TouchPhase::Canceled);
    // Forgetting the fingers makes their later moves and lifts unknown to FingerIndex, so a
    // cancelled touch does not come back to life.
    fingers_.clear();
    // The mouse acts as finger 0, so its drag is cancelled under that index.
    if (mouseDown_) Input::FeedTouch(0, Input::PointerPosition(), TouchPhase::Canceled);
    mouseDown_ = false;
}

void SdlGlBackend::HandleWindowEvent(const SDL_Event& event, Scene& scene) {
    switch (event.window.event) {
        // SDL can send both for one resize. The sizes are read afresh each time, so the second
        // only repeats the first.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateDrawableSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            scene.NotifyAppFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            CancelTouches();  // a finger held while the window went away never lifts here
            scene.NotifyAppFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // minimised_ is shared with the app background events in PumpEvents, so the scene
            // hears of a pause once even when both kinds arrive. Resuming is guarded the same way.
            if (!minimised_) scene.NotifyAppPause(true);
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (minimised_) scene.NotifyAppPause(false);
            minimised_ = false;
            // The size may have changed while the window was away, so it is read again before
            // drawing resumes.
            UpdateDrawableSize();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Application::Quit();
            break;
        default:
            break;
    }
}

// Empties SDL's queue once per frame. An event claimed by eventHook is skipped entirely, including
// window events, so a hook that claims a resize also keeps UpdateDrawableSize from running.
void SdlGlBackend::PumpEvents(Scene& scene) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (eventHook && eventHook(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(e, scene);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (!minimised_) scene.NotifyAppPause(true);
                minimised_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (minimised_) scene.NotifyAppPause(false);
                minimised_ = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also makes up mouse events from touches; those are skipped because the
                // finger events below already carry them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                {
                    const glm::vec2 p = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    Input::FeedMouseAsTouch(p.x, p.y, mouseDown_);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                {
                    const glm::vec2 p = WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                    // With the button up the mouse only moves the pointer; with it down each
                    // motion continues the drag.
                    if (mouseDown_)
                        Input::FeedMouseAsTouch(p.x, p.y, true);
                    else
                        Input::FeedPointer(p, false);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window from 0 to 1, so they scale
                // straight to pixels without WindowToPixels. Only the y axis has to be turned
                // over.
                const glm::vec2 p(e.tfinger.x * static_cast<float>(drawableWidth_),
                                  (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_));
                const int index = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (index < 0) break;
                if (e.type == SDL_FINGERUP) {
                    Input::FeedTouch(index, p, TouchPhase::Ended);
                    // Erased only after the Ended touch has been fed, which frees the index for
                    // the next finger.
                    fingers_.erase(e.tfinger.fingerId);
                } else {
                    Input::FeedTouch(index, p, e.type == SDL_FINGERDOWN ? TouchPhase::Began : TouchPhase::Moved);
                }
                // The pointer follows the finger with index 0 and ignores the others.
                if (index == 0) Input::FeedPointer(p, e.type != SDL_FINGERUP);
                break;
            }
            case SDL_KEYDOWN:
                // Keys held down repeat in SDL; only the first press is passed on.
                if (!e.key.repeat) Input::FeedKeyDown(KeyOf(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                Input::FeedKeyUp(KeyOf(e.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                InputField::SendText(e.text.text);
                break;
            default:
                break;
        }
    }
}

// Holds one request at a time: another one before the next drawn frame replaces both the path and
// the callback. An empty path means nothing is waiting. While minimised no frame is drawn, so the
// request waits.
void SdlGlBackend::RequestScreenshot(std::string path, ScreenshotDone done) {
    screenshotPath_ = std::move(path);
    screenshotDone_ = std::move(done);
}

void SdlGlBackend::Pace() {
    const int target = Time::TargetFrameRate();
    const Clock::time_point now = Clock::now();
#ifdef __EMSCRIPTEN__
    // The browser calls each frame when the display wants one; a wait here
    // would only spin, holding the page's only thread.
    const bool paced = true;
#else
    const bool paced = false;
#endif
    if (options_.fixedClock || target <= 0 || paced) {
        // Keeps the schedule at the present, so a target rate set later starts from now and not
        // from an old deadline.
        nextFrame_ = now;
        return;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    // The deadline advances from the previous deadline, not from now, so a frame that ran a little
    // late is followed by a shorter wait and the average rate holds. At a target of 60 the period
    // is about 16.7 ms.
    nextFrame_ += period;
    // Far behind (a slow frame, a stop in a debugger): start counting again.
    if (nextFrame_ + period < now) nextFrame_ = now;
    std::this_thread::sleep_until(nextFrame_);
}

void SdlGlBackend::RunFrame(Scene& scene) {
    const Clock::time_point start = Clock::now();
    // Kept for the first frame, which has no earlier one to measure from, and for every frame with
    // fixedClock.
    float dt = kFixedFrameSeconds;
    if (firstFrame_) {
        nextFrame_ = start;
    } else if (!options_.fixedClock) {
        // Measured from start to start, so it includes the wait in Pace.
        dt = std::chrono::duration<float>(start - lastFrame_).count();
    }
    lastFrame_ = start;

    Input::BeginFrame();
    PumpEvents(scene);
    if (feedInput) feedInput();
    scene.BeginFrame(dt);
    // While minimised only drawing, screenshot and swap are skipped. The scene, the sound and the
    // pacing go on.
    if (!minimised_) {
        if (overlay) {
            const Clock::time_point renderStart = Clock::now();
            renderer_->Render(scene, drawableWidth_, drawableHeight_);
            lastRenderSeconds_ = std::chrono::duration<double>(Clock::now() - renderStart).count();
            overlay();
        } else {
            renderer_->Render(scene, drawableWidth_, drawableHeight_);
        }
        // The picture is read before the swap, because the back buffer's content is undefined
        // after it.
        if (!screenshotPath_.empty()) {
            std::string error;
            const bool ok = Screenshot::WritePng(
                screenshotPath_, drawableWidth_, drawableHeight_,
                Screenshot::ReadFramebuffer(drawableWidth_, drawableHeight_), error);
            // The path is cleared and the callback moved out before it is called, so the callback
            // may itself request another screenshot without it being wiped here.
            screenshotPath_.clear();
            if (ScreenshotDone done = std::move(screenshotDone_)) done(ok, error);
        }
        SDL_GL_SwapWindow(window_);
        ++framesDrawn_;
        if (firstFrame_) firstFrameSeconds_ = std::chrono::duration<double>(Clock::now() - opened_).count();
    }
    firstFrame_ = false;
    scene.EndFrame();
    AudioSystem::Instance().Pump();
    heapTrim_.AfterFrame();
    Pace();
}

}  // namespace engine
