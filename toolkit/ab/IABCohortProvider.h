/*
 * Declares the abstract component through which ABFeaturesController learns the player's cohort,
 * whatever its source.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace toolkit {

// Where the player's cohort comes from.
class IABCohortProvider : public engine::Component {
public:
    virtual std::string GetPlayerCohort() = 0;
    virtual std::vector<std::string> GetAvailableCohorts() = 0;

protected:
    // The constructors are protected, so only derived providers can be created or copied.
    IABCohortProvider() = default;
    IABCohortProvider(const IABCohortProvider& other) : engine::Component(other) {}
};

}  // namespace toolkit
