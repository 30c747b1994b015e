#include "game/ui/UICoreGame.h"

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "game/app/AppController.h"
#include "game/player/Player.h"
#include "game/player/RichManagePlayer.h"
#include "game/player/VisualPlayerRichPoor.h"
#include "game/run/CoreController.h"
#include "game/run/CoreDef.h"
#include "game/services/PublisherServices.h"
#include "game/ui/SizePrefabUI.h"
#include "game/ui/UIConfirmPopup.h"
#include "game/ui/UILevelSectionsProgression.h"
#include "toolkit/pool/PooledObject.h"
#include "toolkit/pool/PoolsManager.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace game {

namespace {

// Away at once: a pooled object back to its pool, anything else switched off
// and destroyed at the end of the frame.
void RemoveNow(engine::SceneObject& object) {
    if (object.IsDestroying()) return;
    const toolkit::PooledObject* pooled = object.GetComponent<toolkit::PooledObject>();
    if (!pooled || pooled->PoolId() == -1) object.SetActive(false);
    toolkit::PoolsManager::ReleaseObject(object);
}

}  // namespace

UICoreGame::UICoreGame(const UICoreGame& other)
    : UIMenu(other),
      level(other.level),
      score(other.score),
      sectionsProgression(other.sectionsProgression),
      poppingStatusPrefab(other.poppingStatusPrefab),
      poppingGainPrefab(other.poppingGainPrefab),
      poppingLosePrefab(other.poppingLosePrefab),
      reuseSizeUpDelay(other.reuseSizeUpDelay),
      spawnCont(other.spawnCont),
      quitConfirmPopup(other.quitConfirmPopup) {}

void UICoreGame::Visit(engine::FieldVisitor& v) {
    UIMenu::Visit(v);
    engine::Field(v, "level", level);
    engine::Field(v, "score", score);
    engine::Field(v, "sectionsProgression", sectionsProgression);
    engine::Field(v, "poppingStatusPrefab", poppingStatusPrefab);
    engine::Field(v, "poppingGainPrefab", poppingGainPrefab);
    engine::Field(v, "poppingLosePrefab", poppingLosePrefab);
    engine::Field(v, "reuseSizeUpDelay", reuseSizeUpDelay);
    engine::Field(v, "spawnCont", spawnCont);
    engine::Field(v, "quitConfirmPopup", quitConfirmPopup);
}

void UICoreGame::OnSetup() {
    AppController* app = appController.Get();
    CoreController* core = app ? app->coreGame.Get() : nullptr;
    if (core && core->scoreController)
        core->scoreController->onScore.Add(this, [this](int s, engine::Transform* obj, ScoreController::ScoreType type) {
            OnScore(s, obj, type);
        });
    if (UILevelSectionsProgression* bar = sectionsProgression.Get()) bar->Setup(app);
}

void UICoreGame::Show() {
    UIMenu::Show();
    CleanUI();
    AppController* app = appController.Get();
    CoreController* core = app ? app->coreGame.Get() : nullptr;
    if (toolkit::UIIncrementableCounter* l = level.Get(); l && app) l->SetTargetValue(app->GetPlayerLevel() + 1);
    if (toolkit::UIIncrementableCounter* s = score.Get())
        s->Init(core && core->scoreController ? core->scoreController->Score : 0);
    SubscribeToPlayer();
    if (UILevelSectionsProgression* bar = sectionsProgression.Get()) bar->InitSections();
}

void UICoreGame::SubscribeToPlayer() {
    AppController* app = appController.Get();
    CoreController* core = app ? app->coreGame.Get() : nullptr;
    Player* player = core ? core->CurrentPlayer.Get() : nullptr;
    // Once per character: a revive keeps the same one. A character made since
    // reads as another even at a reused address (references die with theirs).
    if (!player || subscribedPlayer_.Get() == player) return;
    subscribedPlayer_ = player;
    if (RichManagePlayer* rich = player->richManagePlayer.Get()) {
        rich->onChangeMoney.Add(this, [this](float value) { OnChangeMoney(value); });
        if (VisualPlayerRichPoor* visual = rich->visualPlayerRichPoor.Get())
            visual->onChangeStatus.Add(
                this, [this](const TypeRich& typeRich, glm::vec4 color) { OnChangeStatus(typeRich, color); });
    }
}

void UICoreGame::CleanUI() {
    // Every popup lives under spawnCont until it goes back to its pool or is
    // destroyed, so emptying the container removes the three remembered ones too.
    if (engine::Transform* cont = spawnCont.Get()) {
        const std::vector<engine::Transform*> children = cont->Children();
        for (engine::Transform* child : children) RemoveNow(child->Owner());
    }
    sizeTxt = nullptr;
    poppingSizeUp = nullptr;
    poppingSizeDown = nullptr;
}

void UICoreGame::OnScore(int, engine::Transform*, ScoreController::ScoreType) {
    AppController* app = appController.Get();
    CoreController* core = app ? app->coreGame.Get() : nullptr;
    if (toolkit::UIIncrementableCounter* s = score.Get(); s && core && core->scoreController)
        s->SetTargetValue(core->scoreController->Score);
}

void UICoreGame::OnChangeStatus(const TypeRich& typeRich, const glm::vec4& color) {
    SizePrefabUI* prefab = poppingStatusPrefab.Get();
    engine::Transform* cont = spawnCont.Get();
    if (!prefab || !cont) return;
    // Levels can follow each other within a pop: only the latest one reads.
    if (SizePrefabUI* previous = sizeTxt.Get()) RemoveNow(previous->Owner());
    SizePrefabUI* popup = GetScene().Instantiate(*prefab, cont);
    sizeTxt = popup;
    if (popup) popup->SetText(typeRich.locKey, color);
}

void UICoreGame::OnChangeMoney(float value) {
    if (value > 0.0f)
        AddToGroup({poppingSizeUp, sizeUpTime, sizeUpValue, poppingGainPrefab.Get()}, value);
    else
        AddToGroup({poppingSizeDown, sizeDownTime, sizeDownValue, poppingLosePrefab.Get()}, value);
}

void UICoreGame::AddToGroup(Group group, float value) {
    const float now = engine::Time::GameTime();
    float total = group.value;
    if (now - group.time > reuseSizeUpDelay) {
        // The group went quiet: a shown total gets a popup of its own next time;
        // the one shown is left to finish.
        if (std::fabs(total) > 1.0f) group.popup = TakePopup(group.prefab);
        total = 0.0f;
    }
    group.value = total + value;
    if (std::fabs(group.value) > 1.0f) {
        // A popup whose life ended meanwhile went back to its pool: never touch it again.
        if (!StillOurs(group.popup.Get())) group.popup = TakePopup(group.prefab);
        if (toolkit::UIIncrementableCounter* popup = group.popup.Get()) {
            popup->SetTargetValue(static_cast<std::int64_t>(std::fabs(std::trunc(group.value))));
            popup->Owner().SetActive(true);
        }
    }
    group.time = engine::Time::GameTime();
}

toolkit::UIIncrementableCounter* UICoreGame::TakePopup(toolkit::UIIncrementableCounter* prefab) {
    engine::Transform* cont = spawnCont.Get();
    if (!prefab || !cont) return nullptr;
    // At the container's own origin: the container is where popups appear.
    toolkit::UIIncrementableCounter* popup = toolkit::PoolsManager::InstantiatePrefab(
        *prefab, cont, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false);
    // A reused popup counts up from nothing, not from what it showed last time.
    if (popup) popup->Init(0);
    return popup;
}

bool UICoreGame::StillOurs(toolkit::UIIncrementableCounter* popup) const {
    if (!popup || popup->IsDestroying()) return false;
    const toolkit::PooledObject* pooled = popup->Owner().GetComponent<toolkit::PooledObject>();
    if (pooled && pooled->PoolId() != -1 && !pooled->Used()) return false;
    const engine::Transform* parent = popup->GetTransform().Parent();
    return parent && parent == spawnCont.Get();
}

void UICoreGame::TryQuit() {
    UIConfirmPopup* popup = quitConfirmPopup.Get();
    if (!popup) {
        engine::Log::Warning("UICoreGame has no quitConfirmPopup: the quit button does nothing", this);
        return;
    }
    engine::Time::SetTimeScale(0.0f);
    const engine::Ref<AppController> app = appController;
    popup->Show(
        [app] {
            engine::Time::SetTimeScale(1.0f);
            PublisherServices::Instance().ShowInterstitial();
            if (AppController* a = app.Get()) a->Quit();
        },
        [] { engine::Time::SetTimeScale(1.0f); });
}

}  // namespace game
