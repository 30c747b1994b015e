/*
 * Holds the feature rows as one asset. ABFeaturesController searches them from the front, so the
 * first row with a given id is the one used.
 */
#pragma once

#include <vector>

#include "engine/serial/Asset.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/ab/ABFeature.h"

namespace toolkit {

// The designers' feature table.
class ABFeaturesDef : public engine::Asset {
public:
    std::vector<ABFeature> features;

    void Visit(engine::FieldVisitor& v) override { engine::Field(v, "features", features); }
};

}  // namespace toolkit
