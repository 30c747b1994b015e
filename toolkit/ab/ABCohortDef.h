#pragma once

#include <string>

#include "engine/serial/FieldVisitor.h"

namespace toolkit {

// A feature's answer for one cohort.
struct ABCohortDef {
    std::string cohort;
    bool onModifier = true;

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "cohort", cohort);
        engine::Field(v, "onModifier", onModifier);
    }
};

}  // namespace toolkit
