#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace toolkit {

// Gives a set of character renderers another material unless the named A/B
// feature is on: the template carries the tested look, this puts back the
// usual one for players outside the test.
class MaterialABTest : public engine::Component {
public:
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> listSkinMesh;
    std::shared_ptr<engine::Material> material;
    std::string featureId;

    void Visit(engine::FieldVisitor& v) override;

protected:
    void OnCreate() override;
};

}  // namespace toolkit
