#pragma once

#include "engine/core/Event.h"
#include "game/run/CoreDef.h"

namespace engine {
class Transform;
}

namespace game {

// Coins won during one run; each gain is announced so that the application
// can bank it at once.
class CoreCurrenciesController {
public:
    CoreCurrenciesDef Def;
    int CurrenciesWon = 0;
    bool CurrenciesMultiplied = false;

    engine::Callback<int, engine::Transform*> onWinCurrencies;  // (count, where the coins fly from)
    engine::Callback<> onMultiplyCurrencies;

    void Setup(const CoreCurrenciesDef& def) { Def = def; }
    void Reset() {
        CurrenciesWon = 0;
        CurrenciesMultiplied = false;
    }
    void WinCurrency(int count, engine::Transform* from);
    // Once per run: pays (currencyMultiplier - 1) x the coins won so far.
    void MultiplyCurrencies(engine::Transform* from);
};

}  // namespace game
