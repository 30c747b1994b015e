/*
 * Switches its owner object off at creation when the feature named in its data is not active. The
 * question is asked once, through the controller's cache, so a later ClearCache does not bring the
 * object back.
 */
#include "toolkit/ab/ABFeatureDisabler.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/ab/ABFeaturesController.h"

namespace toolkit {

void ABFeatureDisabler::Visit(engine::FieldVisitor& v) { engine::Field(v, "enableWithFeature", enableWithFeature); }

void ABFeatureDisabler::OnCreate() {
    ABFeaturesController* controller = ABFeaturesController::Instance();
    // Without a controller no feature is on.
    if (!controller || !controller->IsFeatureActive(enableWithFeature, true)) Owner().SetActive(false);
}

}  // namespace toolkit
