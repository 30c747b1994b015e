/*
 * Puts a copy of one skin's model under the player container and keeps the stage's animator
 * turning. PreviewCurrent empties the container, then hands the controller's current skin to
 * CreateCurrentPlayer, which can also be called alone to swap the preview. Setup has to come
 * before PreviewCurrent: without the application controller the container is emptied and nothing
 * is put back.
 */
#include "game/ui/UIShopScene.h"

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "game/app/AppController.h"
#include "game/meta/PlayerSkinController.h"
#include "game/meta/PlayerSkinDef.h"
#include "game/player/Player.h"
#include "toolkit/fx/FX.h"

namespace game {

void UIShopScene::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "playerContainer", playerContainer);
    engine::Field(v, "anim", anim);
    engine::Field(v, "gachaCompleteFx", gachaCompleteFx);
}

void UIShopScene::Setup(AppController* app) { appController = app; }

void UIShopScene::OnEnable() {
    if (engine::Animator* a = anim.Get()) a->SetBool("Rotate", true);
}

void UIShopScene::PreviewCurrent() {
    if (engine::Transform* container = playerContainer.Get()) {
        // The list is copied, so the loop does not depend on the container's own list while its
        // children are destroyed.
        const std::vector<engine::Transform*> old = container->Children();
        for (engine::Transform* child : old) {
            // Switched off first, so the old model cannot show beside the new one if it outlives
            // this call.
            child->Owner().SetActive(false);
            engine::Destroy(&child->Owner());
        }
    }
    // Cleared here so that CreateCurrentPlayer does not destroy the same object a second time.
    currentPlayer = nullptr;
    if (AppController* app = appController.Get()) CreateCurrentPlayer(app->GetPlayerSkinController().GetCurrent());
}

void UIShopScene::CreateCurrentPlayer(const std::shared_ptr<PlayerSkinDef>& playerSkin) {
    if (engine::SceneObject* old = currentPlayer.Get()) {
        old->SetActive(false);
        engine::Destroy(old);
    }
    currentPlayer = nullptr;
    engine::Transform* container = playerContainer.Get();
    Player* character = playerSkin ? playerSkin->prefab.Get() : nullptr;
    // The old preview is already gone, so a null skin or one without a prefab leaves the stage
    // empty.
    if (!container || !character) return;
    engine::Transform* model = character->GetTransform().Find(kModelNode);
    if (!model) {
        engine::Log::Warning("The shop stage finds no model node " + std::string(kModelNode) + " in the skin " +
                                 playerSkin->Id() + ": nothing is previewed",
                             this);
        return;
    }
    engine::SceneObject* copy = GetScene().Instantiate(model->Owner(), container);
    if (!copy) return;
    // Zero position and identity rotation (glm takes w first) drop the offset the node had inside
    // the character.
    copy->GetTransform().SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    currentPlayer = copy;
    if (engine::Animator* a = anim.Get()) a->SetTrigger("Reset");
}

void UIShopScene::PlayGachaCompleteFx() {
    if (toolkit::FX* fx = gachaCompleteFx.Get()) fx->PlayParticles();
}

}  // namespace game
