#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace game {

class CoreDef;

// A finger marker for videos of the game: a hand picture that follows the
// pointer and shows (animation bool "IsVisible") while the finger is down,
// when the run tuning's showHumanHand is on.
// Data: {"type": "UIDisplayOnTouch", "CoreDef": "@defs/CoreDef", "humanHandAnim": "#Hand:Animator"}
class UIDisplayOnTouch : public engine::Component {
public:
    std::shared_ptr<CoreDef> coreDef;  // "CoreDef" in data
    engine::Ref<engine::Animator> humanHandAnim;
    bool isShown = false;

    void Visit(engine::FieldVisitor& v) override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void SetShown(bool shown);
};

}  // namespace game
