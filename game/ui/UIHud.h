#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class AppController;
class UICoins;
class UIInventoryCount;

// The interface that stays up over every screen: the coin counter (and the
// chest-room key counter once the chest room has one).
// Data: {"type": "UIHud", "uiCoins": "#Coins:UICoins"}
class UIHud : public engine::Component {
public:
    engine::Ref<UICoins> uiCoins;
    engine::Ref<UIInventoryCount> uiChestRoomKeys;  // optional: the key counter

    void Visit(engine::FieldVisitor& v) override;

    void Setup(AppController* app);
};

}  // namespace game
