#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace game {

class MovingPlatforme;

// A trigger volume that starts the platforms waiting for it and hides a few
// objects when the character runs in. It fires each time it is entered.
class TriggerMovingPlatforme : public engine::Component {
public:
    TriggerMovingPlatforme() = default;
    // Designer fields only: the platforms of a copy register themselves.
    TriggerMovingPlatforme(const TriggerMovingPlatforme& other);

    void Visit(engine::FieldVisitor& v) override;

    // A platform waits for this trigger.
    void Init(MovingPlatforme& plateforme);
    void ActiveObstacle();

    const std::vector<engine::Ref<MovingPlatforme>>& Platformes() const { return _ListPlatforme; }

    // Designer fields.
    std::vector<engine::Ref<engine::SceneObject>> _ListObjectToDisable;

private:
    std::vector<engine::Ref<MovingPlatforme>> _ListPlatforme;
};

}  // namespace game
