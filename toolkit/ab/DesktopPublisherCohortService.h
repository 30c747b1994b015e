#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/ab/PublisherCohortService.h"

namespace toolkit {

// The desktop stand-in for the publisher's cohort service: the cohort lives in
// the stored preferences under "PlayerCohort", the running tests in memory.
// Every call is logged, so a session shows what the phone build would ask.
class DesktopPublisherCohortService : public PublisherCohortService {
public:
    static constexpr const char* CohortPrefsKey = "PlayerCohort";

    std::string GetPlayerCohort() override;
    // Stores the cohort (and drops a forced one).
    void SetPlayerCohort(const std::string& cohort) override;
    std::vector<std::string> GetAbTests() override;
    void SetAbTests(std::vector<std::string> tests) override;

    // The cohort the application was started with (--cohort NAME): answered
    // for this session without touching the stored one.
    void ForceCohort(const std::string& cohort);

private:
    std::optional<std::string> forcedCohort;
    std::vector<std::string> runningAbTests;
};

}  // namespace toolkit
