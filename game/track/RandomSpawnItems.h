#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class PickUpItem;

// The end-of-level bonus area: scatters a random number of good and bad
// pickups over its spawn points (every active node below it) when it is
// created. Their money is added past the richness cap.
class RandomSpawnItems : public engine::Component {
public:
    RandomSpawnItems() = default;
    // Designer fields only: a copy finds its own spawn points.
    RandomSpawnItems(const RandomSpawnItems& other);

    void Visit(engine::FieldVisitor& v) override;

    // How many good and bad pickups `count` gives at `positifItemPrct`.
    static int GoodCount(int count, int positifItemPrct);
    static int BadCount(int count, int positifItemPrct);

    const std::vector<engine::Ref<engine::Transform>>& FreeSpawnPoints() const { return listSpawn_; }

    // Designer fields.
    engine::Ref<PickUpItem> prefabPositifItem;
    engine::Ref<PickUpItem> prefabNegatifItem;
    glm::vec2 minMaxItem{0.0f};
    int positifItemPrct = 50;

protected:
    void OnCreate() override;

private:
    void CollectSpawnPoints(engine::Transform& node);
    void CreateItems(int nbr, PickUpItem* prefab);

    std::vector<engine::Ref<engine::Transform>> listSpawn_;
};

}  // namespace game
