#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Random;
}

namespace engine {
class Transform;
}

namespace game {

class AppController;
class ChestRoomDef;
class CurrencyReward;

// The chest-room rules the rest of the game asks about: is the feature on,
// does a level place a key, should the room open, what a chest holds. The
// visit itself belongs to the chest room screen.
class ChestRoomController : public engine::Component {
public:
    // What one chest holds.
    struct Reward {
        std::shared_ptr<CurrencyReward> currencyReward;  // none when the pool yields nothing
        bool hasBestReward = false;                       // the chest rolled the best reward
    };

    std::shared_ptr<ChestRoomDef> def;
    engine::Ref<AppController> appController;
    // Raised by the chest room screen when a chest pays coins: (coins, the
    // node they fly from, alignment flag); the HUD coin counter listens.
    engine::Callback<int, engine::Transform*, bool> onWinCurrencies;

    void Init(AppController* app, std::shared_ptr<ChestRoomDef> chestRoomDef);

    static bool IsFeatureActive();
    // The player holds enough keys for the room; no key spawns meanwhile.
    bool HaveMaxNbrKey() const;
    bool ShouldDisplayChestRoom() const;
    bool IsSpawnKeyLevel(std::int64_t levelIdx) const;
    // The level being built places a key: the feature is on, the player is
    // short of keys and the level is a key level.
    bool ShouldSpawnKey(std::int64_t levelIdx) const;
    // One chest's draw: a weighted coin reward, then the best-reward roll.
    // The chest room level and the video flag are the screen's; the draw is
    // the same whatever they are.
    Reward GetReward(engine::Random& random, int level, bool isAfterRV) const;
    bool ShouldAutoOpenShop() const;
};

}  // namespace game
