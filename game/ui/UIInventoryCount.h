#pragma once

#include <cstdint>
#include <limits>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Random.h"
#include "toolkit/audio/SFX.h"

namespace engine {
class Transform;
}

namespace toolkit {
class UIIncrementableCounter;
class UIMoveToTarget;
}  // namespace toolkit

namespace game {

class AppController;

// A counter of the HUD (coins, keys) and the stream of pictures that fly to
// it when some are won. A gain of n sends up to maxCount pictures, started
// dt apart (minPoppinDT, or maxPoppingGroupDuration / n when that is
// shorter), each from the source at a small random offset; a gain that comes
// while a stream is still starting queues behind it. The pictures are
// decoration: the number follows the saved inventory.
// Data: {"type": "UICoins", "counter": "#Counter:UIIncrementableCounter",
//        "poppingPrefab": "@ui/widgets/FlyingCoin", "TargetPos": "#Icon", "poppingCont": "#Flying",
//        "minPoppinDT": 0.08, "maxPoppingGroupDuration": 0.5, "maxPoppingGroupDelta": [0.5, 0.5, 0.2],
//        "maxCount": 15, "collectSFX": {...}, "collectDoneSFX": {...}}
class UIInventoryCount : public engine::Component {
public:
    engine::Ref<toolkit::UIIncrementableCounter> counter;
    engine::Ref<toolkit::UIMoveToTarget> poppingPrefab;  // template of one flying picture
    engine::Ref<engine::Transform> TargetPos;            // where the pictures land
    engine::Ref<engine::Transform> poppingCont;          // parent of the pictures in flight
    float minPoppinDT = 0.1f;
    float maxPoppingGroupDuration = 0.5f;
    glm::vec3 maxPoppingGroupDelta{0.0f};
    int maxCount = std::numeric_limits<int>::max();
    toolkit::SFX collectSFX;      // once per gain, as the stream starts
    toolkit::SFX collectDoneSFX;  // when the first picture of a gain lands
    engine::Ref<AppController> appController;

    // Run-time: the earliest game time at which the next picture may start.
    float nextPoppingCoinMinTime = 0.0f;

    UIInventoryCount() = default;
    // Designer fields only: a copy has no stream queued.
    UIInventoryCount(const UIInventoryCount& other);

    void Visit(engine::FieldVisitor& v) override;

    virtual void Setup(AppController* app);
    // Sends min(count, maxCount) pictures from `from`: its world position seen
    // on screen when align is set, else an interface node's own position.
    void OnCollect(int count, engine::Transform* from, bool align);
    void OnCollectAlign(int count, engine::Transform* from) { OnCollect(count, from, true); }

    // Pictures taken from the pool so far (each lands once and goes back).
    int CoinsSent() const { return coinsSent_; }

private:
    engine::Routine CoinFlight(float wait, engine::Ref<engine::Transform> from, glm::vec3 offset, bool doneSfx,
                               bool align);
    void OnCoinLanded(bool doneSfx);

    // Its own generator: the pictures' spread must not move the draws of the
    // game's shared one (a seeded session plays the same with or without them).
    engine::Random random_{0x5EED};
    int coinsSent_ = 0;
};

}  // namespace game
