#include "inspector/ReloadPanel.h"

#include <imgui.h>

// Set by CMake when the engine has live reload. A CMake test rather than
// __has_include: a build folder made before the reloader arrived then
// rebuilds this file.
#ifdef FD_INSPECTOR_HAS_RELOAD
#include "engine/serial/AssetReloader.h"
#endif

namespace inspector {

#ifdef FD_INSPECTOR_HAS_RELOAD

bool ReloadPanel::Available() { return true; }

void ReloadPanel::Draw() {
    engine::AssetReloader* reloader = engine::AssetReloader::Active();
    if (!reloader) {
        ImGui::TextDisabled("not watching: start the game with --watch");
        return;
    }
    const auto& recent = reloader->Recent();
    if (recent.empty()) {
        ImGui::TextDisabled("watching the assets folder; nothing reloaded yet");
        return;
    }
    for (auto it = recent.rbegin(); it != recent.rend(); ++it) {
        if (it->ok) {
            ImGui::TextColored(ImVec4(0.45f, 0.9f, 0.45f, 1.0f), "reloaded");
            ImGui::SameLine();
            ImGui::TextUnformatted(it->path.c_str());
        } else {
            ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.35f, 1.0f), "kept the last good version of %s:", it->path.c_str());
            ImGui::Indent();
            ImGui::TextWrapped("%s", it->error.c_str());
            ImGui::Unindent();
        }
    }
}

#else

bool ReloadPanel::Available() { return false; }
void ReloadPanel::Draw() {}

#endif

}  // namespace inspector
