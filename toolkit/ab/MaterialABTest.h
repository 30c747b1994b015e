#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace toolkit {

// Gives a set of renderers another material unless the named A/B feature is
// on: the template carries the tested look, this puts back the usual one for
// players outside the test. Any renderer will do, skinned ones included: the
// track's models are plain ones.
// Data: {"type": "MaterialABTest", "featureId": "Festive_Look", "material": "@materials/coin",
//        "listSkinMesh": ["#Visual:MeshRenderer"]}
class MaterialABTest : public engine::Component {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> listSkinMesh;
    std::shared_ptr<engine::Material> material;
    std::string featureId;

    void Visit(engine::FieldVisitor& v) override;

protected:
    void OnCreate() override;
};

}  // namespace toolkit
