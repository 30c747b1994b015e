/*
 * Forwards both questions to whichever PublisherCohortService is current at the time of the call,
 * so a service installed later is picked up.
 */
#include "toolkit/ab/HalverdABCohortProvider.h"

#include "toolkit/ab/PublisherCohortService.h"

namespace toolkit {

std::string HalverdABCohortProvider::GetPlayerCohort() { return PublisherCohortService::Current().GetPlayerCohort(); }

std::vector<std::string> HalverdABCohortProvider::GetAvailableCohorts() {
    return PublisherCohortService::Current().GetAbTests();
}

}  // namespace toolkit
