#include "game/meta/CurrencyReward.h"

#include "engine/serial/FieldVisitor.h"

namespace game {

void CurrencyReward::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "currencies", currencies);
    engine::Field(v, "thumbnail", thumbnail);
}

void CurrencyReward::AfterLoad(engine::AssetProblems& problems) {
    // A reward of nothing would open a chest for no coins.
    if (currencies <= 0) problems.Fail("currencies", "expected more than 0 coins, got " + std::to_string(currencies));
}

}  // namespace game
