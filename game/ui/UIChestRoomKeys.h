#pragma once

#include "game/ui/UIInventoryCount.h"

namespace engine {
class Transform;
}

namespace game {

// The HUD's key counter: counts to the saved keys whenever they change; a key
// picked up on the track, or granted in the chest room, flies into it from
// the character. Shown only while the chest room exists ("CHEST_ROOM").
// Wireable: UpdateVisibility, RefreshCurrency, OnCollectKey.
class UIChestRoomKeys : public UIInventoryCount {
public:
    void Setup(AppController* app) override;
    int GetCount() const;
    void UpdateVisibility();
    void RefreshCurrency();
    void OnCollectKey();
    void OnGainedKey(engine::Transform* from);
};

}  // namespace game
