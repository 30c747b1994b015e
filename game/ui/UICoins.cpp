/*
 * Keeps the coin counter in step with the saved coins and launches the collect effect for coins
 * won in a run or in the chest room. Setup fills the counter and binds the listeners; after that,
 * each currency change calls RefreshCurrency, which moves only the target.
 */
#include "game/ui/UICoins.h"

#include "game/app/AppController.h"
#include "game/run/ChestRoomController.h"
#include "game/run/CoreController.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace game {

void UICoins::Setup(AppController* app) {
    UIInventoryCount::Setup(app);
    if (!app) return;
    if (toolkit::UIIncrementableCounter* c = counter.Get()) {
        const std::int64_t coins = app->GetCurrencies();
        // Target and starting value are the same amount, so the counter opens at the saved total
        // and has nothing to count up.
        c->SetTargetValue(coins);
        c->Init(coins);
    }
    app->onCurrenciesChanged.AddListener(this, [this] { RefreshCurrency(); }, "UICoins.RefreshCurrency");
    if (CoreController* core = app->coreGame.Get()) {
        core->currenciesController.onWinCurrencies.Add(
            this, [this](int count, engine::Transform* from) { OnCollectAlign(count, from); });
        if (ChestRoomController* chest = core->chestRoomController.Get())
            chest->onWinCurrencies.Add(
                this, [this](int count, engine::Transform* from, bool align) { OnCollect(count, from, align); });
    }
}

void UICoins::RefreshCurrency() {
    AppController* app = appController.Get();
    if (toolkit::UIIncrementableCounter* c = counter.Get(); c && app) c->SetTargetValue(app->GetCurrencies());
}

}  // namespace game
