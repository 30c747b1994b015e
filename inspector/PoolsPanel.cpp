/*
 * Draws a table of the scene's object pools, one row per pool, with a line of totals below it. The
 * numbers are read from the pool manager on every call and nothing is kept or changed here. With
 * no manager, or no pool yet, a greyed note takes the table's place.
 */
#include "inspector/PoolsPanel.h"

#include <imgui.h>

#include "toolkit/pool/PoolsManager.h"

namespace inspector {

void PoolsPanel::Draw() {
    toolkit::PoolsManager* pools = toolkit::PoolsManager::Instance();
    if (!pools) {
        ImGui::TextDisabled("the scene has no pool manager");
        return;
    }
    if (pools->Pools().empty()) {
        ImGui::TextDisabled("no pool yet");
        return;
    }
    int waiting = 0, used = 0;
    if (ImGui::BeginTable("pools", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
        ImGui::TableSetupColumn("template");
        ImGui::TableSetupColumn("waiting");
        ImGui::TableSetupColumn("in use");
        ImGui::TableSetupColumn("made");
        ImGui::TableHeadersRow();
        for (const auto& [id, pool] : pools->Pools()) {
            toolkit::PooledObject* prefab = pool.prefab.Get();
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            // A pool keeps its row even when its template can't be reached, so the template and
            // its owner are both checked before the name is read.
            ImGui::TextUnformatted(prefab && prefab->HasOwner() ? prefab->Owner().Name().c_str() : "(gone)");
            ImGui::TableNextColumn();
            ImGui::Text("%zu", pool.freeObjects.size());
            ImGui::TableNextColumn();
            ImGui::Text("%zu", pool.usedObjets.size());
            ImGui::TableNextColumn();
            ImGui::Text("%d", pool.totalObjectsCount);
            waiting += static_cast<int>(pool.freeObjects.size());
            used += static_cast<int>(pool.usedObjets.size());
        }
        // ImGui allows EndTable only after a BeginTable that returned true, so it stays inside the
        // if.
        ImGui::EndTable();
    }
    ImGui::TextDisabled("%zu pools, %d copies waiting, %d in use", pools->Pools().size(), waiting, used);
}

}  // namespace inspector
