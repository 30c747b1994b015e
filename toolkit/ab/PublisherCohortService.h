#pragma once

#include <memory>
#include <string>
#include <vector>

namespace toolkit {

// The publisher services' side of A/B testing: the player's cohort and the
// names of the tests running. The phone build puts the publisher's library
// behind it; the desktop build uses DesktopPublisherCohortService.
class PublisherCohortService {
public:
    virtual ~PublisherCohortService() = default;

    virtual std::string GetPlayerCohort() = 0;
    virtual void SetPlayerCohort(const std::string& cohort) = 0;
    virtual std::vector<std::string> GetAbTests() = 0;
    // Replaces the list of running tests (the application adds the cohort
    // forced from the debug panel to it).
    virtual void SetAbTests(std::vector<std::string> tests) = 0;

    // The service in use; a desktop one until another is installed.
    static PublisherCohortService& Current();
    // Installs a service; null goes back to a fresh desktop one.
    static void SetCurrent(std::shared_ptr<PublisherCohortService> service);
};

}  // namespace toolkit
