/*
 * Keeps the key counter in step with the application's key count. Setup subscribes to the events,
 * after which RefreshCurrency retargets the counter, OnCollectKey sends a key flying from the
 * character and UpdateVisibility shows or hides the whole object. Setup needs an application for
 * any of this; without one it stops after the base's part.
 */
#include "game/ui/UIChestRoomKeys.h"

#include "engine/core/SceneObject.h"
#include "game/app/AppController.h"
#include "game/player/Player.h"
#include "game/run/ChestRoomController.h"
#include "game/run/CoreController.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace game {

void UIChestRoomKeys::Setup(AppController* app) {
    UIInventoryCount::Setup(app);
    if (!app) return;
    if (toolkit::UIIncrementableCounter* c = counter.Get()) {
        c->SetTargetValue(GetCount());
        c->Init(GetCount());
    }
    app->onChestRoomKeyCountChanged.AddListener(this, [this] { RefreshCurrency(); },
                                                "UIChestRoomKeys.RefreshCurrency");
    app->OnGainedChestRoomKey.Add(this, [this](engine::Transform* from) { OnGainedKey(from); });
    app->onCohortChanged.AddListener(this, [this] { UpdateVisibility(); }, "UIChestRoomKeys.UpdateVisibility");
    // The pick-up listener is added only if the core game already exists when Setup runs.
    if (CoreController* core = app->coreGame.Get())
        core->OnPickedChestRoomKey.AddListener(this, [this] { OnCollectKey(); }, "UIChestRoomKeys.OnCollectKey");
    // The listener above reports later changes only, so the current state is applied here.
    UpdateVisibility();
}

int UIChestRoomKeys::GetCount() const {
    AppController* app = appController.Get();
    return app ? app->GetChestRoomKeyCount() : 0;
}

// Switching the owner itself also stops the flights, since OnCollectKey checks that it is active.
void UIChestRoomKeys::UpdateVisibility() { Owner().SetActive(ChestRoomController::IsFeatureActive()); }

void UIChestRoomKeys::RefreshCurrency() {
    if (toolkit::UIIncrementableCounter* c = counter.Get()) c->SetTargetValue(GetCount());
}

void UIChestRoomKeys::OnCollectKey() {
    // The key flies from the character, whatever raised the event.
    AppController* app = appController.Get();
    CoreController* core = app ? app->coreGame.Get() : nullptr;
    Player* player = core ? core->CurrentPlayer.Get() : nullptr;
    if (player && Owner().ActiveInHierarchy()) OnCollect(1, &player->GetTransform(), true);
}

void UIChestRoomKeys::OnGainedKey(engine::Transform*) { OnCollectKey(); }

}  // namespace game
