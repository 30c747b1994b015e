#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace game {

class CoreController;

// Objects hidden when the alternative camera framing runs into them, shown
// again at a revive under "Checkpoints".
class DisableObjectOnTrigger : public engine::Component {
public:
    DisableObjectOnTrigger() = default;
    DisableObjectOnTrigger(const DisableObjectOnTrigger& other);

    void Visit(engine::FieldVisitor& v) override;

    void ActiveObjects(bool active);
    void OnRevive();

    std::vector<engine::Ref<engine::SceneObject>> listObjectsToDisable;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<CoreController> coreController_;
    engine::ListenerId reviveListener_ = 0;
};

}  // namespace game
