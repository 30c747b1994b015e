#include "game/run/CoreCurrenciesController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

void CoreCurrenciesController::WinCurrency(int count, engine::Transform* from) {
    // Coins are banked as a 32-bit count: saturate rather than wrap negative.
    const std::int64_t total = static_cast<std::int64_t>(CurrenciesWon) + count;
    CurrenciesWon = static_cast<int>(std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
    onWinCurrencies(count, from);
}

void CoreCurrenciesController::MultiplyCurrencies(engine::Transform* from) {
    if (CurrenciesMultiplied) return;
    const std::int64_t extra = static_cast<std::int64_t>(Def.currencyMultiplier - 1) * CurrenciesWon;
    // The multiplied count is clamped to what a count can hold, never negative.
    const std::int64_t room = std::numeric_limits<int>::max() - static_cast<std::int64_t>(std::max(CurrenciesWon, 0));
    WinCurrency(static_cast<int>(std::clamp<std::int64_t>(extra, 0, room)), from);
    CurrenciesMultiplied = true;
    onMultiplyCurrencies();
}

}  // namespace game
