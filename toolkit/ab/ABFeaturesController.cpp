/*
 * Turns a feature name into on or off. IsFeatureActive answers from the cache where it can;
 * otherwise ComputeFeature finds the row in the table and applies its cohort overrides, asking the
 * provider through CohortIs.
 */
#include "toolkit/ab/ABFeaturesController.h"

#include "engine/serial/FieldVisitor.h"

namespace toolkit {

ABFeaturesController::ABFeaturesController(const ABFeaturesController& other)
    : UniqueInstance<ABFeaturesController>(other), cohortProvider(other.cohortProvider), def(other.def) {}

void ABFeaturesController::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "cohortProvider", cohortProvider);
    engine::Field(v, "def", def);
}

bool ABFeaturesController::IsFeatureActive(const std::string& id, bool useCache) {
    // An uncached question neither reads nor stores an answer, so it can differ from the one kept
    // for the session.
    if (!useCache) return ComputeFeature(id);
    if (auto it = features.find(id); it != features.end()) return it->second;
    const bool active = ComputeFeature(id);
    features.emplace(id, active);
    return active;
}

void ABFeaturesController::ClearCache() { features.clear(); }

bool ABFeaturesController::CohortIs(const std::string& value) {
    IABCohortProvider* provider = cohortProvider.Get();
    return provider && provider->GetPlayerCohort() == value;
}

bool ABFeaturesController::ComputeFeature(const std::string& id) {
    // IsFeatureActive caches this answer too: a feature asked about before def is set stays off
    // until ClearCache.
    if (!def) return false;
    for (const ABFeature& feature : def->features) {
        if (feature.id != id) continue;
        bool active = feature.defaultOn;
        // With defaultOn false and the entries A on, B on, A off, a player in cohort A ends with
        // false.
        for (const ABCohortDef& entry : feature.modifierCohort)
            if (CohortIs(entry.cohort)) active = entry.onModifier;  // the last match wins
        return active;
    }
    return false;
}

}  // namespace toolkit
