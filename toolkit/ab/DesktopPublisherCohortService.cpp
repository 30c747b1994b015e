/*
 * Answers cohort questions from the stored preferences and keeps the running test names in memory.
 * GetPlayerCohort prefers a forced cohort, then the stored one, and draws and stores a new one
 * only if neither exists. SetCohorts has to come before the first question, since without a
 * definition there is no draw.
 */
#include "toolkit/ab/DesktopPublisherCohortService.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "toolkit/ab/ToolkitABCohortProvider.h"

namespace toolkit {

namespace {
std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    // The separator goes in once there is text before it: A and B give "[A, B]", and an empty list
    // gives "[]".
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return "[" + out + "]";
}
}  // namespace

DesktopPublisherCohortService::DesktopPublisherCohortService(std::optional<engine::Random> seeded)
    : random(seeded ? *seeded : engine::Random(engine::Random::SeedFor("publisher cohort draw"))) {}

void DesktopPublisherCohortService::SetCohorts(std::shared_ptr<ABCohortsDef> def) {
    cohortsDef = std::move(def);
    // A null definition also empties the running tests, replacing any list set before.
    SetAbTests(cohortsDef ? cohortsDef->cohorts : std::vector<std::string>{});
}

bool DesktopPublisherCohortService::IsKnownCohort(const std::string& cohort) const {
    if (cohort.empty()) return true;
    // The control cohort needs its own test because the definition's list holds only the test
    // cohorts.
    if (cohortsDef && cohort == ToolkitABCohortProvider::ControlCohortName) return true;
    return std::find(runningAbTests.begin(), runningAbTests.end(), cohort) != runningAbTests.end();
}

std::string DesktopPublisherCohortService::GetPlayerCohort() {
    // A forced cohort skips the draw and stores nothing, so a new player can still draw in a later
    // session.
    if (!forcedCohort && cohortsDef && !engine::Prefs::HasKey(CohortPrefsKey)) {
        // A new player (or one whose data was erased): drawn once, then stored.
        const std::string drawn = ToolkitABCohortProvider::DrawRandomCohort(random, *cohortsDef);
        // Stored before the callback runs, so a callback that asks for the cohort finds the key
        // and does not draw again.
        engine::Prefs::SetString(CohortPrefsKey, drawn);
        engine::Prefs::Save();
        engine::Log::Info("Publisher services: new player drew the cohort \"" + drawn + "\"");
        if (onCohortDrawn) onCohortDrawn(drawn);
    }
    const std::string cohort = forcedCohort ? *forcedCohort : engine::Prefs::GetString(CohortPrefsKey);
    engine::Log::Info("Publisher services: player cohort is \"" + cohort + "\"");
    return cohort;
}

void DesktopPublisherCohortService::SetPlayerCohort(const std::string& cohort) {
    engine::Log::Info("Publisher services: player cohort set to \"" + cohort + "\"");
    // Without this reset a forced cohort would go on hiding the one being stored.
    forcedCohort.reset();
    engine::Prefs::SetString(CohortPrefsKey, cohort);
    engine::Prefs::Save();
}

std::vector<std::string> DesktopPublisherCohortService::GetAbTests() {
    engine::Log::Info("Publisher services: running A/B tests " + JoinNames(runningAbTests));
    return runningAbTests;
}

void DesktopPublisherCohortService::SetAbTests(std::vector<std::string> tests) {
    engine::Log::Info("Publisher services: running A/B tests set to " + JoinNames(tests));
    runningAbTests = std::move(tests);
}

void DesktopPublisherCohortService::ForceCohort(const std::string& cohort) {
    engine::Log::Info("Publisher services: player cohort forced to \"" + cohort + "\" for this session");
    // Forcing an empty string counts as well, because the optional then holds a value: the answer
    // is "none".
    forcedCohort = cohort;
}

}  // namespace toolkit
