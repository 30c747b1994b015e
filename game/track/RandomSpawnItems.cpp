/*
 * Fills a bonus area with pickups once, at creation. OnCreate gathers the active nodes below as
 * spawn points, draws a total, splits it into good and bad by percentage, and has CreateItems
 * place each share. Both shares draw from listSpawn_, which shrinks as points are filled.
 */
#include "game/track/RandomSpawnItems.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "game/track/PickUpItem.h"

namespace game {

RandomSpawnItems::RandomSpawnItems(const RandomSpawnItems& other)
    : engine::Component(other),
      prefabPositifItem(other.prefabPositifItem),
      prefabNegatifItem(other.prefabNegatifItem),
      minMaxItem(other.minMaxItem),
      positifItemPrct(other.positifItemPrct) {}

void RandomSpawnItems::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "prefabPositifItem", prefabPositifItem);
    engine::Field(v, "prefabNegatifItem", prefabNegatifItem);
    engine::Field(v, "minMaxItem", minMaxItem);
    engine::Field(v, "positifItemPrct", positifItemPrct);
}

// lerp(0, count, pct / 100) truncated toward zero, in whole numbers so that
// 70 % of 10 is 7 and not 6.99...
int RandomSpawnItems::GoodCount(int count, int positifItemPrct) {
    // The wide type keeps the product from overflowing, and the clamp keeps a percentage of 120
    // from giving more than count.
    return static_cast<int>(static_cast<long long>(count) * std::clamp(positifItemPrct, 0, 100) / 100);
}

int RandomSpawnItems::BadCount(int count, int positifItemPrct) {
    return static_cast<int>(static_cast<long long>(count) * std::clamp(100 - positifItemPrct, 0, 100) / 100);
}

// Every active node below, in hierarchy order. Judged on the nodes' own
// flags: during creation the children's hierarchy state is not settled yet.
void RandomSpawnItems::CollectSpawnPoints(engine::Transform& node) {
    for (engine::Transform* child : node.Children()) {
        // Skipping an inactive node also skips everything below it.
        if (!child->Owner().ActiveSelf() || child->Owner().IsDestroying()) continue;
        listSpawn_.emplace_back(child);
        CollectSpawnPoints(*child);
    }
}

void RandomSpawnItems::OnCreate() {
    listSpawn_.clear();
    // Must finish before any pickup is made, or the nodes of new pickups would be collected as
    // points.
    CollectSpawnPoints(GetTransform());

    const int x = static_cast<int>(minMaxItem.x);
    const int y = static_cast<int>(minMaxItem.y);
    if (y < x)
        engine::Log::Warning("RandomSpawnItems: minMaxItem [" + std::to_string(x) + ", " + std::to_string(y) +
                                 ") is reversed; making " + std::to_string(x) + " pickups",
                             this);
    // The upper bound is left out: minMaxItem (3, 6) gives 3, 4 or 5.
    const int a = engine::Random::Shared().Next(x, y);
    const int good = GoodCount(a, positifItemPrct);
    // Both shares round down separately, so 5 at 50 % makes 2 good and 2 bad.
    const int bad = BadCount(a, positifItemPrct);
    // Good ones go first, so a shortage of points cuts the bad ones: 4 points for 3 good and 3 bad
    // leave room for 1 bad.
    CreateItems(good, prefabPositifItem.Get());
    CreateItems(bad, prefabNegatifItem.Get());
}

void RandomSpawnItems::CreateItems(int nbr, PickUpItem* prefab) {
    // An empty share needs no template, so it returns before the warning.
    if (nbr <= 0) return;
    if (!prefab) {
        engine::Log::Warning("RandomSpawnItems: a pickup template is missing; " + std::to_string(nbr) +
                                 " pickups left out",
                             this);
        return;
    }
    for (int i = 0; i < nbr; ++i) {
        if (listSpawn_.empty()) return;  // fewer points than pickups: as many as there are points
        const int index = engine::Random::Shared().Next(0, static_cast<int>(listSpawn_.size()));
        engine::Transform* point = listSpawn_[index].Get();
        engine::SceneObject* copy = point ? GetScene().Instantiate(prefab->Owner(), point) : nullptr;
        // A failed copy uses up one turn of the loop, but its point stays in the list.
        if (!copy) continue;
        copy->SetName(prefab->Owner().Name() + std::to_string(i));
        if (PickUpItem* item = copy->GetComponent<PickUpItem>()) item->specialPickupEnd = true;
        // Removed once filled, so a point holds at most one of these pickups.
        listSpawn_.erase(listSpawn_.begin() + index);
    }
}

}  // namespace game
