#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
class UiRect;
}  // namespace engine
namespace toolkit {
class TextWrapper;
}

namespace game {

// One level's marker on the ambiance progression strip: its number, placed
// at its share of the strip's width, with a bonus (or chest) icon when it is
// a special level.
// Data: {"type": "UIAmbiancesProgressionLevel", "levelTxt": "#Number:TextWrapper",
//        "rectTransform": "#:UiRect", "chestIcon": "#Chest", "bonusIcon": "#Bonus"}
class UIAmbiancesProgressionLevel : public engine::Component {
public:
    engine::Ref<toolkit::TextWrapper> levelTxt;
    engine::Ref<engine::UiRect> rectTransform;
    engine::Ref<engine::SceneObject> chestIcon;  // optional
    engine::Ref<engine::SceneObject> bonusIcon;  // optional

    void Visit(engine::FieldVisitor& v) override;

    // Shows the level number and sits at lRatio of the parent's width,
    // centred vertically; both icons hidden.
    void Setup(int levelNum, float lRatio);
    void ShowBonus();
};

}  // namespace game
