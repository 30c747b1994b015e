#pragma once

#include "toolkit/ab/ABFeaturesController.h"

namespace game {

// Whether an A/B feature is on; off while no feature controller exists (a
// bare test scene, a tool).
inline bool IsRunFeatureActive(const char* name) {
    toolkit::ABFeaturesController* features = toolkit::ABFeaturesController::Instance();
    return features && features->IsFeatureActive(name, true);
}

}  // namespace game
