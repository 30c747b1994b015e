// A/B cohorts reaching the player in the real game: drawn once for a new
// player and kept, reported to analytics, forced with --cohort, shown by the
// control session, and each shipped cohort switching its one feature on.

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/ControlSession.h"
#include "tests/game/ScenarioSupport.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/ab/ABFeaturesController.h"
#include "toolkit/ab/PublisherCohortService.h"

namespace {

using namespace scenario;

// One row per cohort: the name it is drawn or forced by, and the id of the feature it must switch
// on. The table feeds both the list check of the first test and the parameterized test.
struct ShippedCohort {
    const char* cohort;
    const char* feature;
};

// GoogleTest finds this by argument-dependent lookup and prints the cohort's name for a parameter
// instead of its raw bytes.
void PrintTo(const ShippedCohort& c, std::ostream* os) { *os << c.cohort; }

// The order counts: the first test compares these names with GetAbTests() as whole vectors, so a
// row out of place fails like a missing one.
constexpr ShippedCohort kShipped[] = {
    {"final_momentum", toolkit::ABFeatures::Final_Momentum}, {"no_break", toolkit::ABFeatures::No_Break_Walk_Event},
    {"diff_path", toolkit::ABFeatures::Different_Path},      {"shorter", toolkit::ABFeatures::Shorter_Levels},
    {"cheap_house", toolkit::ABFeatures::Balancing_House_Building},
    // Content only: the track's look (no code asks for it).
    {"festive", "Festive_Look"}};

// The cohorts of the analytics log's ab_cohort lines.
std::vector<std::string> ReportedCohorts(const fs::path& data) {
    std::vector<std::string> cohorts;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a malformed line parses to a discarded value, which is not an
        // object and is skipped.
        const json j = json::parse(line, nullptr, false);
        // An ab_cohort line without a cohort still counts, as "?", so it breaks the comparisons
        // below rather than vanishing.
        if (j.is_object() && j.value("event", "") == "ab_cohort") cohorts.push_back(j.value("cohort", "?"));
    }
    return cohorts;
}

TEST(ScenarioCohort, ANewPlayerDrawsARunningCohortReportsItOnceAndKeepsItAfterARestart) {
    TempFolder data;
    std::string cohort;
    {
        // The inner block destroys this game before the log is read and before the next one opens
        // the same folder.
        Game game({.seed = 3, .dataFolder = data.Path(), .cohort = std::nullopt});
        std::vector<std::string> running;
        for (const ShippedCohort& s : kShipped) running.push_back(s.cohort);
        EXPECT_EQ(toolkit::PublisherCohortService::Current().GetAbTests(), running);
        automation::ControlSession session{game.Host()};
        cohort = json::parse(session.Handle(R"({"cmd":"state"})")).at("cohort").get<std::string>();
        // Added only after the list check: a draw may land in Control, which GetAbTests() does not
        // list.
        running.push_back("Control");
        EXPECT_NE(std::find(running.begin(), running.end(), cohort), running.end()) << cohort;
    }
    EXPECT_EQ(ReportedCohorts(data.Path()), std::vector<std::string>{cohort});
    {
        // The seed differs from the first start, so the same cohort points to the kept one rather
        // than a repeated draw.
        Game game({.seed = 4, .dataFolder = data.Path(), .cohort = std::nullopt});
        EXPECT_EQ(game.Host().StateJson().at("cohort"), cohort);
    }
    EXPECT_EQ(ReportedCohorts(data.Path()).size(), 1u) << "a known player is not drawn again";
}

TEST(ScenarioCohort, TheDefaultGameShowsNoCohort) {
    Game game;
    EXPECT_EQ(game.Host().StateJson().at("cohort"), "");
}

TEST(ScenarioCohort, AnUnknownCohortIsRefusedByName) {
    try {
        Game game({.seed = 1, .dataFolder = {}, .cohort = "no_brake"});
        ADD_FAILURE() << "the game started under an unknown cohort";
    } catch (const automation::UnknownCohort& e) {
        EXPECT_NE(std::string(e.what()).find("'no_brake'"), std::string::npos) << e.what();
        // "no_brake" does not contain "no_break", so the echoed input cannot satisfy this search.
        EXPECT_NE(std::string(e.what()).find("no_break"), std::string::npos) << "the known names are listed";
    }
}

class ScenarioShippedCohort : public ::testing::TestWithParam<ShippedCohort> {};

TEST_P(ScenarioShippedCohort, ForcedItShowsInTheStateAndSwitchesOnOnlyItsFeature) {
    Game game({.seed = 1, .dataFolder = {}, .cohort = GetParam().cohort});
    EXPECT_EQ(game.Host().StateJson().at("cohort"), GetParam().cohort);
    toolkit::ABFeaturesController* ab = toolkit::ABFeaturesController::Instance();
    ASSERT_NE(ab, nullptr);
    ASSERT_TRUE(ab->def);
    for (const toolkit::ABFeature& f : ab->def->features) {
        // Other features are held to their own default, not to off. Under no_break, Final_Momentum
        // must equal its defaultOn.
        const bool expected = f.id == GetParam().feature ? true : f.defaultOn;
        EXPECT_EQ(ab->IsFeatureActive(f.id), expected) << f.id;
    }
    // With no features the loop above would check nothing and pass.
    EXPECT_FALSE(ab->def->features.empty());
}

// The cohort becomes the test's name suffix, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Content, ScenarioShippedCohort, ::testing::ValuesIn(kShipped),
                         [](const auto& info) { return std::string(info.param.cohort); });

}  // namespace
