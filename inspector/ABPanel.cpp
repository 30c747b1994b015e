/*
 * Draws the A/B state as an ImGui panel, reading everything afresh from the features controller on
 * each call and keeping nothing itself. It goes from the general to the particular: the cohort and
 * those on offer, then one table row for each feature. Each missing piece gets a greyed line of
 * its own; a missing provider still lets the table follow, while a missing controller or table
 * ends the drawing.
 */
#include "inspector/ABPanel.h"

#include <string>

#include <imgui.h>

#include "toolkit/ab/ABFeaturesController.h"
#include "toolkit/ab/IABCohortProvider.h"

namespace inspector {

namespace {
const ImVec4 kOn(0.45f, 0.9f, 0.45f, 1.0f);
const ImVec4 kOff(0.75f, 0.75f, 0.75f, 1.0f);
}  // namespace

void ABPanel::Draw() {
    toolkit::ABFeaturesController* ab = toolkit::ABFeaturesController::Instance();
    if (!ab) {
        ImGui::TextDisabled("the scene has no A/B features controller");
        return;
    }
    if (toolkit::IABCohortProvider* provider = ab->cohortProvider.Get()) {
        const std::string cohort = provider->GetPlayerCohort();
        ImGui::Text("cohort: %s", cohort.empty() ? "(none: the defaults)" : cohort.c_str());
        std::string offered;
        // The separator goes before every entry but the first, giving "A, B" without a trailing
        // comma.
        for (const std::string& c : provider->GetAvailableCohorts()) offered += (offered.empty() ? "" : ", ") + c;
        ImGui::TextWrapped("on offer: %s", offered.empty() ? "(none)" : offered.c_str());
    } else {
        ImGui::TextDisabled("no cohort provider: every feature keeps its default");
    }
    if (!ab->def || ab->def->features.empty()) {
        ImGui::TextDisabled("no feature table");
        return;
    }
    // ImGui wants EndTable only when BeginTable returned true, hence the return here.
    if (!ImGui::BeginTable("features", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) return;
    ImGui::TableSetupColumn("feature");
    ImGui::TableSetupColumn("now", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("default", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("overrides");
    ImGui::TableHeadersRow();
    for (const toolkit::ABFeature& feature : ab->def->features) {
        // The cached answer: what the game has been told this session.
        const bool on = ab->IsFeatureActive(feature.id);
        // Collects the cohorts that change this feature, for example "A on, B off"; a dash stands
        // for none.
        std::string overrides;
        for (const toolkit::ABCohortDef& o : feature.modifierCohort)
            overrides += (overrides.empty() ? "" : ", ") + o.cohort + (o.onModifier ? " on" : " off");
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        // Printed unformatted, so a percent sign in an id is not taken for a format.
        ImGui::TextUnformatted(feature.id.c_str());
        ImGui::TableNextColumn();
        ImGui::TextColored(on ? kOn : kOff, on ? "on" : "off");
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(feature.defaultOn ? "on" : "off");
        ImGui::TableNextColumn();
        ImGui::TextWrapped("%s", overrides.empty() ? "-" : overrides.c_str());
    }
    ImGui::EndTable();
}

}  // namespace inspector
