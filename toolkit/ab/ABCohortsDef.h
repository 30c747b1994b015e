#pragma once

#include <string>
#include <vector>

#include "engine/serial/Asset.h"
#include "engine/serial/FieldVisitor.h"

namespace toolkit {

// Cohorts drawn by the standalone provider: each cohort, the control one
// included, gets the same share of players.
class ABCohortsDef : public engine::Asset {
public:
    float cohortPercentageChance = 0.0f;  // fraction of 1, per cohort
    std::vector<std::string> cohorts;     // test cohorts besides the control one

    void Visit(engine::FieldVisitor& v) override {
        engine::Field(v, "cohortPercentageChance", cohortPercentageChance);
        engine::Field(v, "cohorts", cohorts);
    }
};

}  // namespace toolkit
