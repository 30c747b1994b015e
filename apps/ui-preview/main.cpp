// ui-preview: draws one interface template in a window of a given size and
// writes the frame to a PNG, so a screen can be looked at without playing
// to it. The template is copied into an empty scene (no camera: a dark
// background behind it) and a few frames run first, so layouts, counters and
// entry animations settle.
//   ui-preview ui/Showcase --size 540x960 --out showcase.png [--assets DIR] [--after SECONDS]
// --show PATH turns on a node that starts hidden (a screen shown by code), by
// its path below the template's root. With --bench N it then draws N more
// frames and prints what they cost: the whole frame and the interface's
// triangles built on the CPU.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl_gl/Screenshot.h"
#include "engine/backends/sdl_gl/SdlGlBackend.h"
#include "engine/backends/sdl_gl/UiGeometry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/LoadError.h"
#include "engine/serial/TypeRegistry.h"
#include "game/GameTypes.h"

namespace {

constexpr const char* kUsage =
    "usage: ui-preview TEMPLATE --out FILE.png [--size WxH] [--assets DIR] [--after SECONDS] [--show PATH]...\n"
    "  TEMPLATE  a template path under the assets folder, e.g. ui/Showcase\n"
    "  --size    the window in pixels (default 540x960)\n"
    "  --after   seconds of frames before the picture (default 0.5)\n"
    "  --show    turn on a node that starts hidden, by its path below the root (e.g. Overlay)\n"
    "  --bench N then N more frames, timed: frames per second, milliseconds to build the interface\n";

// Succeeds only when the whole text is a number: "12x" stops at the x and gives false, even though
// out then already holds 12. Signs are not judged, so "-5" passes and callers check the range
// themselves.
bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Mistakes in the call end with the usage and exit code 2; a window that cannot open or a picture
// that was not written gives 1.
int Fail(const std::string& message) {
    std::fprintf(stderr, "ui-preview: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string templatePath, out, assets;
    int width = 540, height = 960;
    float after = 0.5f;
    int benchFrames = 0;
    std::vector<std::string> show;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--out" && hasValue) {
            out = args[++i];
        } else if (a == "--assets" && hasValue) {
            assets = args[++i];
        } else if (a == "--size" && hasValue) {
            const std::string v = args[++i];
            const std::size_t x = v.find('x');
            // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because
            // "960x2" is not wholly a number.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), width) || !ParseInt(v.substr(x + 1), height) ||
                width <= 0 || height <= 0)
                return Fail("--size needs WIDTHxHEIGHT such as 540x960, got '" + v + "'");
        } else if (a == "--after" && hasValue) {
            try {
                // std::stof throws both for text that is no number and for one out of range; the
                // handler covers the two.
                after = std::stof(args[++i]);
            } catch (const std::exception&) {
                // The index was advanced before the throw, so args[i] is the value here and no
                // longer the option.
                return Fail("--after needs a number of seconds, got '" + args[i] + "'");
            }
            // Written as a negation so that NaN, which std::stof accepts as "nan" and which fails
            // every comparison, is refused too.
            if (!(after >= 0.0f)) return Fail("--after needs a number of seconds of 0 or more");
        } else if (a == "--show" && hasValue) {
            // May be given several times; the nodes are turned on in the order named.
            show.push_back(args[++i]);
        } else if (a == "--bench" && hasValue) {
            if (!ParseInt(args[++i], benchFrames) || benchFrames <= 0)
                return Fail("--bench needs a number of frames, got '" + args[i] + "'");
        } else if (!a.empty() && a[0] != '-' && templatePath.empty()) {
            templatePath = a;
        } else {
            return Fail("unknown or incomplete option '" + a + "'");
        }
    }
    if (templatePath.empty()) return Fail("no template named");
    if (out.empty()) return Fail("no --out file");
    std::string error;
    // Tested before any asset is loaded or window opened, so a bad path is reported at once and
    // not after all the frames have run.
    if (!engine::Screenshot::CanWrite(out, error)) return Fail("cannot write the picture: " + error);

    if (!assets.empty()) engine::Paths::SetAssetsFolder(assets);
    // Registration and the root folder both have to be in place before LoadScene below can turn
    // the template into objects.
    game::RegisterAllTypes(engine::TypeRegistry::Instance());
    engine::AssetDatabase& database = engine::AssetDatabase::Default();
    database.SetRoot(engine::Paths::AssetsFolder());

    engine::SdlGlOptions options;
    options.width = width;
    options.height = height;
    options.fixedClock = true;
    options.allowOffscreen = true;
    options.fitToDisplay = false;
    options.audio = false;
    options.title = "ui-preview";
    auto window = engine::SdlGlBackend::Open(options, error);
    if (!window) {
        std::fprintf(stderr, "ui-preview: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    // Declared after the window, so on the early returns below the scene is destroyed first, as
    // the explicit reset does at the end.
    auto scene = std::make_unique<engine::Scene>(true);
    engine::SceneObject* root = nullptr;
    try {
        root = database.LoadScene(templatePath, *scene);
    } catch (const engine::LoadError& e) {
        std::fprintf(stderr, "ui-preview: the template is broken:\n%s\n", e.what());
        return 2;
    }
    for (const std::string& path : show) {
        // A template that gave no root is handled like a path that was not found.
        engine::Transform* node = root ? root->GetTransform().Find(path) : nullptr;
        if (!node) {
            std::fprintf(stderr, "ui-preview: --show: no node '%s' below the template's root\n", path.c_str());
            return 2;
        }
        // Done before the first frame, so the node's layout and entry animation get the same time
        // to settle as the rest.
        node->Owner().SetActive(true);
    }
    // Turns seconds into a count of fixed frames. If a frame lasts 1/60 s, the default 0.5 s makes
    // 30. There is always at least one, so --after 0 still draws the frame that is saved.
    const long frames = std::max(1L, std::lround(after / engine::SdlGlBackend::kFixedFrameSeconds));
    bool written = false;
    for (long frame = 0; frame < frames; ++frame) {
        if (frame + 1 == frames)
            window->RequestScreenshot(out, [&](bool ok, const std::string& why) {
                written = ok;
                error = why;
            });
        window->RunFrame(*scene);
    }
    // Timing starts only once the picture is saved, so the extra frames cannot change what it
    // shows.
    if (written && benchFrames > 0) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        for (int frame = 0; frame < benchFrames; ++frame) window->RunFrame(*scene);
        // The mean over all timed frames: 120 frames in 3 s give 25 ms each, printed as 40 frames
        // per second.
        const double frameSeconds = std::chrono::duration<double>(Clock::now() - start).count() / benchFrames;
        // The interface's share, on its own: what every frame rebuilds on the CPU.
        engine::UiGeometry geometry;
        // Takes fonts from the window's renderer, so the window must stay open while geometry is
        // being built.
        const engine::UiGeometry::FontSource fonts = [&](const std::string& path) {
            return window->Renderer().FontFor(path);
        };
        // One build outside the timing, so that work done only the first time does not raise the
        // average.
        geometry.Build(*scene, fonts);
        const Clock::time_point buildStart = Clock::now();
        // The scene does not advance between these builds, so each one repeats the same work and
        // the mean is for one unchanging screen.
        for (int frame = 0; frame < benchFrames; ++frame) geometry.Build(*scene, fonts);
        const double buildSeconds = std::chrono::duration<double>(Clock::now() - buildStart).count() / benchFrames;
        // The bench result goes to stdout and the other messages of a run to stderr, so a script
        // can read this line alone. The triangle and draw call counts come from the window's
        // renderer, not from the separate geometry built above.
        std::printf("frames %d fps %.1f frame_ms %.2f ui_build_ms %.3f ui_triangles %d draw_calls %d\n", benchFrames,
                    1.0 / frameSeconds, frameSeconds * 1000.0, buildSeconds * 1000.0,
                    window->Renderer().Stats().uiTriangles, window->Renderer().Stats().drawCalls);
    }
    scene.reset();  // before the window and its context
    // Reports the reason the callback left in error; the exit code is 1 because the call itself
    // was valid.
    if (!written) {
        std::fprintf(stderr, "ui-preview: the picture was not written: %s\n", error.c_str());
        return 1;
    }
    // Prints the drawable's real size, which can differ from the size asked for with --size.
    std::fprintf(stderr, "ui-preview: %s (%dx%d)\n", out.c_str(), window->DrawableWidth(), window->DrawableHeight());
    return 0;
}
