#include "toolkit/ab/DesktopPublisherCohortService.h"

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"

namespace toolkit {

namespace {
std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return "[" + out + "]";
}
}  // namespace

std::string DesktopPublisherCohortService::GetPlayerCohort() {
    const std::string cohort = forcedCohort ? *forcedCohort : engine::Prefs::GetString(CohortPrefsKey);
    engine::Log::Info("Publisher services: player cohort is \"" + cohort + "\"");
    return cohort;
}

void DesktopPublisherCohortService::SetPlayerCohort(const std::string& cohort) {
    engine::Log::Info("Publisher services: player cohort set to \"" + cohort + "\"");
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
    forcedCohort = cohort;
}

}  // namespace toolkit
