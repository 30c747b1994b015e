#pragma once

#include "toolkit/ab/IABCohortProvider.h"

namespace toolkit {

// The cohort as the publisher's services know it.
class HalverdABCohortProvider : public IABCohortProvider {
public:
    std::string GetPlayerCohort() override;
    // A new list of the running test names.
    std::vector<std::string> GetAvailableCohorts() override;
};

}  // namespace toolkit
