/*
 * Passes the application controller on to the coin counter and the key counter, skipping whichever
 * of the two is not wired in the data.
 */
#include "game/ui/UIHud.h"

#include "engine/serial/FieldVisitor.h"
#include "game/ui/UICoins.h"
#include "game/ui/UIInventoryCount.h"

namespace game {

void UIHud::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "uiCoins", uiCoins);
    engine::Field(v, "uiChestRoomKeys", uiChestRoomKeys);
}

void UIHud::Setup(AppController* app) {
    if (UICoins* coins = uiCoins.Get()) coins->Setup(app);
    if (UIInventoryCount* keys = uiChestRoomKeys.Get()) keys->Setup(app);
}

}  // namespace game
