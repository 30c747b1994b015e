#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "toolkit/ab/ABFeaturesDef.h"
#include "toolkit/ab/IABCohortProvider.h"
#include "toolkit/util/UniqueInstance.h"

namespace toolkit {

// Answers whether a named A/B feature is on for this player, from the
// designers' table and the player's cohort. Answers are kept until the cohort
// changes (ClearCache), so a feature does not flip in the middle of a session.
class ABFeaturesController : public UniqueInstance<ABFeaturesController> {
public:
    engine::Ref<IABCohortProvider> cohortProvider;
    std::shared_ptr<ABFeaturesDef> def;

    ABFeaturesController() = default;
    // Designer fields only: a copy starts with an empty cache.
    ABFeaturesController(const ABFeaturesController& other);

    void Visit(engine::FieldVisitor& v) override;

    // A feature missing from the table is off.
    bool IsFeatureActive(const std::string& id, bool useCache = true);
    void ClearCache();
    // Whether the player's cohort is exactly `value`; false without a provider.
    bool CohortIs(const std::string& value);

private:
    bool ComputeFeature(const std::string& id);

    std::unordered_map<std::string, bool> features;  // cached answers by feature name
};

}  // namespace toolkit
