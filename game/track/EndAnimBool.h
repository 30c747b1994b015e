#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace game {

// Clears animation flags when an animation state ends: put it next to the
// animator, name the state that carries it and the flags to clear on leaving.
// A template whose state or flags the animator's controller lacks is refused
// when it loads: a misspelt name would otherwise leave a flag set for good.
// Data: {"type": "EndAnimBool", "state": "Stagger", "listAnim": ["pickpocket"]}
class EndAnimBool : public engine::Component {
public:
    EndAnimBool() = default;
    EndAnimBool(const EndAnimBool& other);

    void Visit(engine::FieldVisitor& v) override;
    void CheckTemplate(engine::AssetProblems& problems) const override;

    engine::Ref<engine::Animator> animator;  // the one on this object when left empty
    std::string state;
    std::vector<std::string> listAnim;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Animator* Target() const;
    void OnStateExit(const std::string& exited);

    engine::Ref<engine::Animator> listened_;
};

}  // namespace game
