/*
 * Puts a material on the listed renderers once, at creation, when the named feature is off. When
 * it is on, the renderers stay as they came.
 */
#include "toolkit/ab/MaterialABTest.h"

#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/ab/ABFeaturesController.h"

namespace toolkit {

void MaterialABTest::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "listSkinMesh", listSkinMesh);
    engine::Field(v, "material", material);
    engine::Field(v, "featureId", featureId);
}

void MaterialABTest::OnCreate() {
    ABFeaturesController* controller = ABFeaturesController::Instance();
    // Without a controller no feature is on.
    if (controller && controller->IsFeatureActive(featureId, true)) return;
    // Checked after the feature, so a missing material is reported only when it would have been
    // used.
    if (!material) {
        engine::Log::Error("MaterialABTest has no material to set", this);
        return;
    }
    // Empty references are passed over, so one missing renderer does not stop the rest.
    for (const engine::Ref<engine::MeshRenderer>& renderer : listSkinMesh)
        if (renderer) renderer->SetSharedMaterial(material);
}

}  // namespace toolkit
