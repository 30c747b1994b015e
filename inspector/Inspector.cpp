/*
 * Runs ImGui over the game window through two hooks: eventHook, set from Attach until destruction,
 * and overlay, set only while the inspector is open. HandleEvent passes input to ImGui and claims
 * what belongs to it; DrawFrame records the stage times, then builds and renders one ImGui frame
 * with the panels of DrawWindows. The active scene is given the address of times_ to write its
 * figures to. A target given to Inspect waits in pending_ until a drawn frame finds its node.
 */
#include "inspector/Inspector.h"

#include <exception>
#include <filesystem>

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/backends/sdl_gl/SdlGlBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "inspector/ABPanel.h"
#include "inspector/PoolsPanel.h"
#include "inspector/ReloadPanel.h"

namespace inspector {

namespace {
constexpr float kFontSize = 15.0f;  // readable on the 540-point-wide window
constexpr float kBackgroundAlpha = 0.9f;

// Touches count as mouse input, so a finger over an inspector window is claimed by the same rule
// as a click.
bool IsMouseEvent(Uint32 type) {
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_MOUSEWHEEL || type == SDL_FINGERDOWN || type == SDL_FINGERUP || type == SDL_FINGERMOTION;
}
bool IsKeyboardEvent(Uint32 type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT || type == SDL_TEXTEDITING;
}
}  // namespace

std::unique_ptr<Inspector> Inspector::Attach(engine::SdlGlBackend& window, std::string* error) {
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<Inspector> inspector(new Inspector(window));
    IMGUI_CHECKVERSION();
    inspector->context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // window places are not worth a file in the working folder
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    const std::string& fontPath = window.Renderer().Settings().fontPath;
    std::error_code ec;
    // With the error code overload a path that cannot be checked counts as missing instead of
    // throwing, and the default font is used.
    if (!fontPath.empty() && std::filesystem::exists(fontPath, ec))
        io.Fonts->AddFontFromFileTTF(fontPath.c_str(), kFontSize);
    else
        io.Fonts->AddFontDefault();
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 4.0f;
    inspector->sdlStarted_ = ImGui_ImplSDL2_InitForOpenGL(window.Window(), window.GlContext());
    // The two flags record how far the start got: on failure the early return destroys the
    // inspector, and its destructor shuts down only what was started.
    inspector->glStarted_ = inspector->sdlStarted_ && ImGui_ImplOpenGL3_Init("#version 300 es");
    if (!inspector->glStarted_) {
        if (error) *error = "ImGui could not start on the window's OpenGL ES 3 context";
        return nullptr;
    }
    Inspector* self = inspector.get();
    // The hook keeps a plain pointer. Handing the unique_ptr to the caller does not move the
    // object, so the pointer holds until the destructor clears the hook.
    window.eventHook = [self](const SDL_Event& e) { return self->HandleEvent(e); };
    return inspector;
}

Inspector::~Inspector() {
    // Closing first removes the overlay and the scene's pointer to times_, which both refer to
    // this object. The backends must shut down before the context they work on is destroyed.
    SetOpen(false);
    window_.eventHook = nullptr;
    ImGui::SetCurrentContext(context_);
    if (glStarted_) ImGui_ImplOpenGL3_Shutdown();
    if (sdlStarted_) ImGui_ImplSDL2_Shutdown();
    if (context_) ImGui::DestroyContext(context_);
}

void Inspector::SetOpen(bool open) {
    // Inspect and the destructor call this whatever the present state, so a repeated request does
    // nothing.
    if (open == open_) return;
    open_ = open;
    engine::Scene* scene = engine::Scene::Active();
    if (open) {
        if (scene) scene->SetStageTimes(&times_);
        window_.overlay = [this] { DrawFrame(); };
    } else {
        // Closed, nothing of the inspector runs in a frame.
        if (scene) scene->SetStageTimes(nullptr);
        window_.overlay = nullptr;
    }
}

void Inspector::Inspect(InspectTarget target) {
    // Replaces a target that is still waiting. The inspector must be open, as the node is looked
    // for only while drawing.
    pending_ = std::move(target);
    SetOpen(true);
}

bool Inspector::HandleEvent(const SDL_Event& e) {
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F1) {
        // Key repeats are claimed but do not toggle, so holding F1 does not make the inspector
        // flicker. The release is claimed as well as the press.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) SetOpen(!open_);
        return true;
    }
    if (!open_) return false;
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&e);
    // ImGui works these flags out in NewFrame, so the answer rests on the windows of the last
    // frame built.
    const ImGuiIO& io = ImGui::GetIO();
    if (IsMouseEvent(e.type)) return io.WantCaptureMouse;
    if (IsKeyboardEvent(e.type)) return io.WantCaptureKeyboard;
    return false;
}

void Inspector::DrawFrame() {
    ImGui::SetCurrentContext(context_);
    engine::Scene* scene = engine::Scene::Active();
    // The scene may have been replaced since the inspector opened.
    if (scene) scene->SetStageTimes(&times_);
    // Recorded before the panels are drawn, so the Frame tab already includes this entry.
    frames_.Record(times_, window_.LastRenderSeconds());
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // A panel that throws must not skip Render below, since each NewFrame has to be ended before
    // the next one starts.
    try {
        if (scene) DrawWindows(*scene);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Inspector: ") + e.what());
        ImGui::ErrorCheckEndFrameRecover(nullptr);  // close what the failed panel left open
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Inspector::DrawWindows(engine::Scene& scene) {
    // Tried on each drawn frame until the node exists, then dropped, so that it does not override
    // what the designer selects later.
    if (pending_) {
        if (engine::SceneObject* node = scene.FindByPath(pending_->node)) {
            tree_.Select(*node);
            object_.Focus(pending_->component, pending_->field, pending_->typed);
            pending_.reset();
        }
    }
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // These places are defaults for a window's first appearance. As no ini file is kept, they
    // apply again on each run.
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(screen.x, screen.y * 0.55f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(kBackgroundAlpha);
    if (ImGui::Begin("Inspector (F1)")) {
        const float treeHeight = ImGui::GetContentRegionAvail().y * 0.38f;
        if (ImGui::BeginChild("tree", ImVec2(0, treeHeight), true)) tree_.Draw(scene);
        // ImGui wants EndChild and End even when their Begin returned false, so they stand outside
        // the ifs; the tab calls further down are ended only after a true result.
        ImGui::EndChild();
        if (ImGui::BeginChild("fields", ImVec2(0, 0), false)) {
            // Following a reference changes the tree's selection while this node is being drawn;
            // the new node's fields appear on the next frame.
            if (engine::SceneObject* selected = tree_.Selected())
                object_.Draw(*selected, [this](engine::SceneObject& node) { tree_.Select(node); });
            else
                ImGui::TextDisabled(pending_ ? "waiting for %s to appear" : "select a node in the tree",
                                    pending_ ? pending_->node.c_str() : "");
        }
        ImGui::EndChild();
    }
    ImGui::End();

    // The figures start folded, so that the level shows below the inspector.
    ImGui::SetNextWindowPos(ImVec2(0, screen.y * 0.58f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(screen.x, screen.y * 0.36f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(kBackgroundAlpha);
    if (ImGui::Begin("Frame, pools, A/B", nullptr, ImGuiWindowFlags_NoFocusOnAppearing)) {
        if (ImGui::BeginTabBar("data")) {
            if (ImGui::BeginTabItem("Frame")) {
                frames_.Draw();
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Pools")) {
                PoolsPanel::Draw();
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("A/B")) {
                ABPanel::Draw();
                ImGui::EndTabItem();
            }
            // Available() comes first, so that without it no tab is begun.
            if (ReloadPanel::Available() && ImGui::BeginTabItem("Reload")) {
                ReloadPanel::Draw();
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    ImGui::End();
}

}  // namespace inspector
