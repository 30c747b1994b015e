// Track elements whose wiring cannot work are refused when their template is
// read, with the file and the field named.

#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/serial/AssetDatabase.h"
#include "engine/serial/LoadError.h"
#include "tests/game/RunTestSupport.h"

namespace {

using json = nlohmann::json;

// One template and the refusal it should cause. The stream operator makes the test framework print
// the row's name on a failure instead of the raw bytes of the struct.
struct RefusalCase {
    const char* name;
    const char* data;
    const char* error;  // the first line of the refusal; "" for a template that loads
    friend std::ostream& operator<<(std::ostream& os, const RefusalCase& c) { return os << c.name; }
};

// Feeds one template per row to a database and compares the first line of the refusal. The
// framework builds a new fixture for each row, so "t/Element" can be added again under the same
// path without meeting the previous row's template.
class TrackLoadRefusal : public ::testing::TestWithParam<RefusalCase> {
protected:
    void SetUp() override {
        // Comes before any template is added, since the rows name component types that have to be
        // known when the JSON is read. It runs again for each row, so it has to tolerate repeated
        // calls.
        runtest::RegisterAll();
        // These two are the models that the pick-up rows refer to as "@m/A" and "@m/B".
        db.AddTemplate("m/A", json{{"name", "A"}});
        db.AddTemplate("m/B", json{{"name", "B"}});
    }
    // Turns the outcome into a string that can be compared: the first line of the error, or an
    // empty string when the template loads. Exceptions of other types are not caught and fail the
    // test.
    std::string TemplateError(const json& data) {
        try {
            db.AddTemplate("t/Element", data);
        } catch (const engine::LoadError& e) {
            std::string m = e.what();
            // When the message has no line break, find returns npos and substr keeps the whole
            // text.
            return m.substr(0, m.find('\n'));
        }
        return "";
    }
    engine::AssetDatabase db;
};

TEST_P(TrackLoadRefusal, NamesFileAndField) {
    const RefusalCase& c = GetParam();
    // The left side is a std::string, so this compares text and not pointers. The match is exact,
    // so a reworded message needs its row updated.
    EXPECT_EQ(TemplateError(json::parse(c.data)), c.error);
}

// In the rows, "#" names a node of the same template and "@" another template. A slot machine
// needs as many win and loss entries as it has visuals: two visuals with one win entry give "got
// 1", and a list left out counts as 0. A pick-up needs safe models once hasItemsNoSafe is off;
// leaving that field out loads, so it is on by default. The row names become test names, so they
// must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Elements, TrackLoadRefusal,
    ::testing::Values(
        RefusalCase{"slot_lists_in_step",
                    R"({"name": "S", "components": [{"type": "SlotMachine", "listVisual": ["#V0", "#V1"],
                        "listVisualWin": ["#W0", "#W1"], "listVisualLoose": ["#L0", "#L1"]}], )"
                    R"("children": [{"name": "V0"}, {"name": "V1"}, {"name": "W0"}, {"name": "W1"},
                                    {"name": "L0"}, {"name": "L1"}]})",
                    ""},
        RefusalCase{"slot_win_list_short",
                    R"({"name": "S", "components": [{"type": "SlotMachine", "listVisual": ["#V0", "#V1"],
                        "listVisualWin": ["#W0"], "listVisualLoose": ["#L0", "#L1"]}], )"
                    R"("children": [{"name": "V0"}, {"name": "V1"}, {"name": "W0"}, {"name": "W1"},
                                    {"name": "L0"}, {"name": "L1"}]})",
                    "t/Element.json: components[0](SlotMachine).listVisualWin: expected at least 2 entries (one per "
                    "listVisual entry), got 1"},
        RefusalCase{"slot_loss_list_short_in_a_child",
                    R"({"name": "S", "children": [{"name": "M", "components": [{"type": "SlotMachine",
                        "listVisual": ["#V0"], "listVisualWin": ["#W0"]}]}, {"name": "V0"}, {"name": "W0"}]})",
                    "t/Element.json: children[0].components[0](SlotMachine).listVisualLoose: expected at least 1 "
                    "entries (one per listVisual entry), got 0"},
        RefusalCase{"pickup_safe_only_without_safe_models",
                    R"({"name": "P", "components": [{"type": "PickUpItem", "rdmVisual": ["@m/A"],
                        "hasItemsNoSafe": false}]})",
                    "t/Element.json: components[0](PickUpItem).rdmVisualSafe: expected at least one model: rdmVisual "
                    "is set and hasItemsNoSafe is off, so the safe list is the one drawn from"},
        RefusalCase{"pickup_full_list_may_go_without_safe_models",
                    R"({"name": "P", "components": [{"type": "PickUpItem", "rdmVisual": ["@m/A"]}]})", ""},
        RefusalCase{"pickup_with_both_lists",
                    R"({"name": "P", "components": [{"type": "PickUpItem", "rdmVisual": ["@m/A", "@m/B"],
                        "rdmVisualSafe": ["@m/B"], "hasItemsNoSafe": false}]})",
                    ""},
        RefusalCase{"finish_zone_door_missing",
                    R"({"name": "Z", "components": [{"type": "WinZone", "doorAnim": "#Door:Animator"}]})",
                    "t/Element.json: components[0](WinZone).doorAnim: no node 'Door' in this template"},
        RefusalCase{"thief_platform_missing",
                    R"({"name": "T", "components": [{"type": "AIBase", "MovingPlatforme": "#Ride:MovingPlatforme"}]})",
                    "t/Element.json: components[0](AIBase).MovingPlatforme: no node 'Ride' in this template"},
        RefusalCase{"platform_trigger_missing",
                    R"({"name": "M", "components": [{"type": "MovingPlatforme",
                        "triggerMoving": "#Trigger:TriggerMovingPlatforme"}]})",
                    "t/Element.json: components[0](MovingPlatforme).triggerMoving: no node 'Trigger' in this template"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
