#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "inspector/FrameTimesPanel.h"
#include "inspector/InspectTarget.h"
#include "inspector/ObjectPanel.h"
#include "inspector/SceneTreePanel.h"

struct ImGuiContext;
union SDL_Event;

namespace engine {
class SdlGlBackend;
}

namespace inspector {

// The designers' inspector over the game window, toggled with F1: the
// running scene's tree, the selected node's fields (edited in place), the
// frame's time per stage, the pools, the A/B table and the files reloaded.
// It sits on the window's hooks; closed, it only watches for F1: no ImGui
// frame is built and no clock is read.
class Inspector {
public:
    // Starts ImGui on the window (OpenGL ES 3); null with `error` when it
    // cannot. The inspector starts closed and must go before the window.
    static std::unique_ptr<Inspector> Attach(engine::SdlGlBackend& window, std::string* error = nullptr);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    bool IsOpen() const { return open_; }
    void SetOpen(bool open);
    // Opens and selects the target's node as soon as it exists in the scene.
    void Inspect(InspectTarget target);

    // The window's event hook: true when the event is the inspector's (F1,
    // or input over its windows while it is open).
    bool HandleEvent(const SDL_Event& event);

private:
    explicit Inspector(engine::SdlGlBackend& window) : window_(window) {}
    void DrawFrame();
    void DrawWindows(engine::Scene& scene);

    engine::SdlGlBackend& window_;
    ImGuiContext* context_ = nullptr;
    bool sdlStarted_ = false, glStarted_ = false;
    bool open_ = false;
    engine::FrameStageTimes times_;
    std::optional<InspectTarget> pending_;
    SceneTreePanel tree_;
    ObjectPanel object_;
    FrameTimesPanel frames_;
};

}  // namespace inspector
