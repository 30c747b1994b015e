#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class SceneObject;
class Transform;
}  // namespace engine
namespace toolkit {
class FX;
}

namespace game {

class AppController;
class PlayerSkinDef;

// An optional 3D stage a shop shows its item on. The preview is a copy of
// the skin character's model node only ("Mover/Lean/Visual"): a copy of the
// whole character template would be a second gameplay character, with its
// own input, physics and run events.
// anim: bool "Rotate" (set when the stage is enabled), trigger "Reset" (a new preview).
// Data: {"type": "UIShopScene", "playerContainer": "#Turntable", "anim": "#:Animator",
//        "gachaCompleteFx": "#Confetti:FX"}
class UIShopScene : public engine::Component {
public:
    engine::Ref<engine::Transform> playerContainer;
    engine::Ref<engine::Animator> anim;
    engine::Ref<toolkit::FX> gachaCompleteFx;
    engine::Ref<AppController> appController;
    engine::Ref<engine::SceneObject> currentPlayer;

    static constexpr const char* kModelNode = "Mover/Lean/Visual";

    void Visit(engine::FieldVisitor& v) override;

    void Setup(AppController* app);
    void PreviewCurrent();
    void CreateCurrentPlayer(const std::shared_ptr<PlayerSkinDef>& playerSkin);
    void PlayGachaCompleteFx();

protected:
    void OnEnable() override;
};

}  // namespace game
