/*
 * Keeps the stage times of the last 120 frames and draws them as a table and a plot. Record fills
 * the same slot in each stage's ring and in the total, then moves on to the next slot; Draw only
 * reads them. All the rings share next_ and count_, so one index means the same frame everywhere.
 */
#include "inspector/FrameTimesPanel.h"

#include <algorithm>

#include <imgui.h>

namespace inspector {

namespace {
// Same order as the array in Record: Draw pairs names and rings by index.
const char* const kStageNames[] = {"fixed steps", "update", "routines", "late update", "render", "end of frame"};
}

void FrameTimesPanel::Record(const engine::FrameStageTimes& s, double renderSeconds) {
    const double seconds[kStages] = {s.fixedSteps, s.update, s.routines, s.lateUpdate, renderSeconds, s.endOfFrame};
    float sum = 0.0f;
    for (std::size_t i = 0; i < kStages; ++i) {
        ms_[i][next_] = static_cast<float>(seconds[i] * 1000.0);
        sum += ms_[i][next_];
    }
    total_[next_] = sum;
    next_ = (next_ + 1) % kHistory;
    // Stops at kHistory; from then on each new frame overwrites the oldest.
    count_ = std::min(count_ + 1, kHistory);
}

void FrameTimesPanel::Draw() {
    if (count_ == 0) {
        ImGui::TextDisabled("no frame measured yet");
        return;
    }
    // kHistory is added first so that the unsigned subtraction cannot wrap: with next_ at 0 this
    // gives 119.
    const std::size_t last = (next_ + kHistory - 1) % kHistory;
    if (ImGui::BeginTable("stages", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
        ImGui::TableSetupColumn("stage");
        ImGui::TableSetupColumn("last ms");
        ImGui::TableSetupColumn("mean ms");
        ImGui::TableSetupColumn("worst ms");
        ImGui::TableHeadersRow();
        auto row = [&](const char* name, const std::array<float, kHistory>& ring) {
            float sum = 0.0f, worst = 0.0f;
            // The filled slots are the first count_ ones, before and after the ring wraps, and
            // their order does not matter for a sum or a maximum.
            for (std::size_t i = 0; i < count_; ++i) {
                sum += ring[i];
                worst = std::max(worst, ring[i]);
            }
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(name);
            ImGui::TableNextColumn();
            ImGui::Text("%.2f", ring[last]);
            ImGui::TableNextColumn();
            ImGui::Text("%.2f", sum / static_cast<float>(count_));
            ImGui::TableNextColumn();
            ImGui::Text("%.2f", worst);
        };
        for (std::size_t i = 0; i < kStages; ++i) row(kStageNames[i], ms_[i]);
        row("frame", total_);
        ImGui::EndTable();
    }
    // Oldest first: the ring read from the slot written next.
    float worst = 1.0f;
    for (std::size_t i = 0; i < count_; ++i) worst = std::max(worst, total_[i]);
    // Until the ring is full its oldest frame is in slot 0, afterwards in next_. As worst starts
    // at 1, the plot's scale never falls below 1.2 ms.
    ImGui::PlotLines("##total", total_.data(), static_cast<int>(count_), static_cast<int>(count_ < kHistory ? 0 : next_),
                     "frame ms", 0.0f, worst * 1.2f, ImVec2(ImGui::GetContentRegionAvail().x, 50.0f));
    ImGui::TextDisabled("%.0f frames a second", ImGui::GetIO().Framerate);
}

}  // namespace inspector
