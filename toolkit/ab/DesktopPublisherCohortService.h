#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "toolkit/ab/ABCohortsDef.h"
#include "toolkit/ab/PublisherCohortService.h"

namespace toolkit {

// The desktop stand-in for the publisher's cohort service: the cohort lives in
// the stored preferences under "PlayerCohort", the running tests in memory.
// Given the content's cohorts (SetCohorts), a player with no stored cohort
// draws one at the first question, with the content's shares, and keeps it:
// a stored empty cohort is "none" and stays none.
// Every call is logged, so a session shows what the phone build would ask.
class DesktopPublisherCohortService : public PublisherCohortService {
public:
    static constexpr const char* CohortPrefsKey = "PlayerCohort";

    // The draw's generator; seeded from the clock by default.
    explicit DesktopPublisherCohortService(std::optional<engine::Random> random = std::nullopt);

    // Told of each drawn cohort, once per new player (the analytics report).
    std::function<void(const std::string& cohort)> onCohortDrawn;

    // The running tests become the content's test cohorts; its shares drive the draw.
    void SetCohorts(std::shared_ptr<ABCohortsDef> def);
    // "" (none), the control cohort once content is given, or a running test.
    bool IsKnownCohort(const std::string& cohort) const;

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
    std::shared_ptr<ABCohortsDef> cohortsDef;  // null: nothing to draw from
    engine::Random random;
};

}  // namespace toolkit
