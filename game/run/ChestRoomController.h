#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class AppController;
class ChestRoomDef;

// The chest-room rules the rest of the game asks about: is the feature on,
// does a level place a key, should the room open. The visit itself belongs
// to the chest room screen.
class ChestRoomController : public engine::Component {
public:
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
    bool ShouldAutoOpenShop() const;
};

}  // namespace game
