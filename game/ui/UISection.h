#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace toolkit {
class TextWrapper;
}

namespace game {

// One mark of the in-run section bar. Its animator takes the bools "Current"
// and "Complete"; a mark that carries a level number (the bar's two ends)
// shows it in levelCont.
// Data: {"type": "UISection", "anim": "#:Animator", "levelTxt": "#Level:TextWrapper", "levelCont": "#Level"}
class UISection : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<toolkit::TextWrapper> levelTxt;
    engine::Ref<engine::SceneObject> levelCont;  // inactive until a level is set

    void Visit(engine::FieldVisitor& v) override;

    void SetLevel(std::int64_t level);
    void Refresh(bool current, bool complete);
};

}  // namespace game
