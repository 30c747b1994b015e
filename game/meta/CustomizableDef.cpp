/*
 * Loads a skin's price and picture, refuses a negative price and derives the item's id from its
 * asset path.
 */
#include "game/meta/CustomizableDef.h"

#include "engine/serial/FieldVisitor.h"

namespace game {

void CustomizableDef::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "purchaseCost", purchaseCost);
    engine::Field(v, "thumbnail", thumbnail);
}

void CustomizableDef::AfterLoad(engine::AssetProblems& problems) {
    if (purchaseCost < 0) problems.Fail("purchaseCost", "expected a price of 0 or more coins");
}

std::string CustomizableDef::Id() const {
    const std::string& path = Path();
    const std::size_t slash = path.rfind('/');
    // "a/b/red" gives "red"; a path without a slash is the id as it stands.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace game
