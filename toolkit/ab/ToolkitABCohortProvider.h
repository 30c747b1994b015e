#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "toolkit/ab/ABCohortsDef.h"
#include "toolkit/ab/IABCohortProvider.h"

namespace toolkit {

// A cohort provider that needs no outside service: it draws the player's
// cohort once, stores it through the callbacks given to Setup, and keeps it
// for the rest of the run.
class ToolkitABCohortProvider : public IABCohortProvider {
public:
    static inline const std::string ControlCohortName = "Control";

    using GetSavedCohortDelegate = std::function<std::string()>;
    using SaveCohortDelegate = std::function<void(const std::string&)>;

    std::shared_ptr<ABCohortsDef> cohortsDef;

    ToolkitABCohortProvider();
    // Designer fields only: a copy needs its own Setup.
    ToolkitABCohortProvider(const ToolkitABCohortProvider& other);

    void Visit(engine::FieldVisitor& v) override;

    void Setup(GetSavedCohortDelegate getSavedCohort, SaveCohortDelegate saveCohort);

    std::string GetPlayerCohort() override;
    void SetCurrentCohort(const std::string& cohort);
    std::vector<std::string> GetAvailableCohorts() override;

    // "Control" followed by the test cohorts.
    static std::vector<std::string> GetAvailableCohorts(const ABCohortsDef& def);
    // Draws one value of `random` and logs the result.
    static std::string DrawRandomCohort(engine::Random& random, const ABCohortsDef& def);
    // The cohort a draw r in [0, 1) falls in: each candidate in turn covers the
    // next share; "" when the shares run out before r.
    static std::string CohortForDraw(double r, const ABCohortsDef& def);

    const std::optional<std::string>& CurrentCohort() const { return currentCohort; }

private:
    GetSavedCohortDelegate getSavedCohortDelegate;
    SaveCohortDelegate saveCohortDelegate;
    std::optional<std::string> currentCohort;
    engine::Random random;
};

}  // namespace toolkit
