#pragma once

#include "game/ui/UIInventoryCount.h"

namespace game {

// The HUD's coin counter: counts to the saved coins whenever they change;
// coins won on the track fly from the character, those of the chest room
// from where the chest room says.
class UICoins : public UIInventoryCount {
public:
    void Setup(AppController* app) override;
    void RefreshCurrency();
};

}  // namespace game
