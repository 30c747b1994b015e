/*
 * Assigns the player to an A/B cohort and remembers it. Setup must come first, because it supplies
 * the callbacks that load and save the cohort. GetPlayerCohort then answers from memory, else from
 * the saved value, else from a random draw that SetCurrentCohort stores and saves.
 */
#include "toolkit/ab/ToolkitABCohortProvider.h"

#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"

namespace toolkit {

ToolkitABCohortProvider::ToolkitABCohortProvider() : random(engine::Random::SeedFor("cohort draw")) {}

// The callbacks and current cohort are left unset, and the generator is seeded afresh instead of
// continuing the source's sequence.
ToolkitABCohortProvider::ToolkitABCohortProvider(const ToolkitABCohortProvider& other)
    : IABCohortProvider(other), cohortsDef(other.cohortsDef), random(engine::Random::SeedFor("cohort draw")) {}

void ToolkitABCohortProvider::Visit(engine::FieldVisitor& v) { engine::Field(v, "cohortsDef", cohortsDef); }

void ToolkitABCohortProvider::Setup(GetSavedCohortDelegate getSavedCohort, SaveCohortDelegate saveCohort) {
    getSavedCohortDelegate = std::move(getSavedCohort);
    saveCohortDelegate = std::move(saveCohort);
    // Forgets the cached cohort so the next GetPlayerCohort asks the new callback.
    currentCohort.reset();
}

std::string ToolkitABCohortProvider::GetPlayerCohort() {
    if (currentCohort) return *currentCohort;
    if (!getSavedCohortDelegate) {
        engine::Log::Error("Please call setup of ToolkitABCohortProvider with a valid getSavedCohortDelegate", this);
        return "";
    }
    // Caching even an empty answer means the load callback runs once per Setup.
    currentCohort = getSavedCohortDelegate();
    engine::Log::Info("Saved cohort was : " + *currentCohort, this);
    if (currentCohort->empty()) {
        // No stored cohort yet (or an empty draw last time): draw one now.
        const ABCohortsDef fallback;
        SetCurrentCohort(DrawRandomCohort(random, cohortsDef ? *cohortsDef : fallback));
    }
    return *currentCohort;
}

void ToolkitABCohortProvider::SetCurrentCohort(const std::string& cohort) {
    if (!saveCohortDelegate) {
        engine::Log::Error("Please call setup of ToolkitABCohortProvider with a valid set saveCohortDelegate", this);
        return;
    }
    currentCohort = cohort;
    saveCohortDelegate(cohort);
    engine::Log::Info("New cohort " + cohort + " set", this);
}

std::vector<std::string> ToolkitABCohortProvider::GetAvailableCohorts() {
    if (!cohortsDef) return {ControlCohortName};
    return GetAvailableCohorts(*cohortsDef);
}

std::vector<std::string> ToolkitABCohortProvider::GetAvailableCohorts(const ABCohortsDef& def) {
    std::vector<std::string> out;
    out.reserve(def.cohorts.size() + 1);
    out.push_back(ControlCohortName);
    out.insert(out.end(), def.cohorts.begin(), def.cohorts.end());
    return out;
}

std::string ToolkitABCohortProvider::CohortForDraw(double r, const ABCohortsDef& def) {
    double sum = 0.0;
    for (const std::string& candidate : GetAvailableCohorts(def)) {
        sum += def.cohortPercentageChance;
        if (r <= sum) return candidate;
    }
    return "";
}

std::string ToolkitABCohortProvider::DrawRandomCohort(engine::Random& random, const ABCohortsDef& def) {
    const std::string result = CohortForDraw(random.NextDouble(), def);
    engine::Log::Info("Draw cohort result : " + result);
    return result;
}

}  // namespace toolkit
