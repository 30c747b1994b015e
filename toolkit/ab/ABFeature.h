#pragma once

#include <string>
#include <vector>

#include "engine/serial/FieldVisitor.h"
#include "toolkit/ab/ABCohortDef.h"

namespace toolkit {

// One line of the feature table: a default and per-cohort overrides, the
// last matching override winning.
struct ABFeature {
    std::string id;
    bool defaultOn = false;
    std::vector<ABCohortDef> modifierCohort;

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "id", id);
        engine::Field(v, "defaultOn", defaultOn);
        engine::Field(v, "modifierCohort", modifierCohort);
    }
};

}  // namespace toolkit
