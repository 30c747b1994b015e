// The HUD's coin counter and the coins that fly to it, on the shipped HUD:
// the stream's timing, its queue, its sounds and its pooled coins.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/serial/AssetDatabase.h"
#include "game/app/AppController.h"
#include "game/player/MovePlayer.h"
#include "game/ui/UICoins.h"
#include "tests/game/UiTestSupport.h"
#include "toolkit/pool/PoolsManager.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIMoveToTarget.h"

namespace {

using engine::Time;

// Runs the coin stream of the HUD frame by frame on the real interface. SetUp finds the stream and
// fixes its two timing settings, so the expected times can be worked out by hand. A test then
// calls OnCollectAlign, which sends the first coin inside the call when nothing is queued, and the
// frames it runs afterwards send the rest. CoinsSent, the two sounds' play counts and the pool's
// lists are what the tests read back.
class UiHudCoinsTest : public uitest::InterfaceTest {
protected:
    void SetUp() override {
        coins = Find<game::UICoins>("UI/Hud/Coins");
        ASSERT_NE(coins, nullptr);
        // With these two settings a gain of n coins is spaced by the smaller of 0.1 and 0.5 / n
        // seconds: 10 coins leave 0.05 s apart, 3 coins or a single one 0.1 s apart.
        coins->minPoppinDT = 0.1f;
        coins->maxPoppingGroupDuration = 0.5f;
        coins->collectDoneSFX.clip = engine::AssetDatabase::Default().Load<engine::AudioClip>("audio/Coin");
        from = &game.Character()->GetTransform();
    }

    // Runs frames and notes the game time of every coin that sets off.
    std::vector<float> StartTimes(int frames) {
        std::vector<float> times;
        // Coins sent before this call are not noted. One that left inside OnCollectAlign has to be
        // added by the test itself, as the first test does with t0.
        int sent = coins->CoinsSent();
        for (int i = 0; i < frames; ++i) {
            game.RunFrames(1);
            // A loop rather than a single check, so that several coins leaving in one frame are
            // all noted, with the same time.
            for (; sent < coins->CoinsSent(); ++sent) times.push_back(Time::GameTime());
        }
        return times;
    }

    toolkit::Pool& CoinPool() {
        // The pool is found by the prefab's PooledObject, which sits beside the component that
        // poppingPrefab points to, hence the way through the owner.
        auto* prefab = coins->poppingPrefab->Owner().GetComponent<toolkit::PooledObject>();
        return toolkit::PoolsManager::Instance()->GetPoolFromPrefab(*prefab);
    }

    game::UICoins* coins = nullptr;
    engine::Transform* from = nullptr;
};

// The most a coin can be late: it leaves on the first frame at or after its due time.
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(UiHudCoinsTest, TenCoinsSetOffAGroupDurationApart) {
    const float t0 = Time::GameTime();
    coins->OnCollectAlign(10, from);
    EXPECT_EQ(coins->CoinsSent(), 1) << "with nothing queued the first coin sets off at once";
    // The next stream may start once this one's ten slots are over: 10 x 0.05 = 0.5 s.
    EXPECT_NEAR(coins->nextPoppingCoinMinTime, t0 + 0.5f, 1e-4f);
    // 40 frames are about 0.67 s, enough for the last coin, due at 9 x 0.05 = 0.45 s.
    std::vector<float> times = StartTimes(40);
    times.insert(times.begin(), t0);
    ASSERT_EQ(times.size(), 10u);
    for (std::size_t i = 0; i < times.size(); ++i) {
        // 0.05 s apart, each on the first frame at or after its time.
        EXPECT_GE(times[i], t0 + 0.05f * static_cast<float>(i) - 1e-4f) << "coin " << i;
        EXPECT_LT(times[i], t0 + 0.05f * static_cast<float>(i) + kFrame + 1e-4f) << "coin " << i;
    }
}

TEST_F(UiHudCoinsTest, ASingleCoinKeepsTheWholeSpacingForTheNextStream) {
    const float t0 = Time::GameTime();
    coins->OnCollectAlign(1, from);
    EXPECT_NEAR(coins->nextPoppingCoinMinTime, t0 + 0.1f, 1e-4f);
}

TEST_F(UiHudCoinsTest, AGainWhileAStreamStartsQueuesBehindIt) {
    const float t0 = Time::GameTime();
    coins->OnCollectAlign(10, from);
    coins->OnCollectAlign(3, from);
    EXPECT_EQ(coins->CoinsSent(), 1);
    // Three coins space out by minPoppinDT (0.5 / 3 is more than it).
    EXPECT_NEAR(coins->nextPoppingCoinMinTime, t0 + 0.5f + 0.3f, 1e-4f);
    // Nine coins of the first gain are still to leave, then the three of the second, which makes
    // 12. Index 9 is therefore the second gain's first coin, due at 0.5 s.
    const std::vector<float> times = StartTimes(60);
    ASSERT_EQ(times.size(), 12u);
    EXPECT_GE(times[9], t0 + 0.5f - 1e-4f) << "the second gain's first coin waits for the first stream";
    EXPECT_LT(times[9], t0 + 0.5f + kFrame + 1e-4f);
}

TEST_F(UiHudCoinsTest, EachGainSoundsOnceAndOnlyItsFirstCoinRingsOnArrival) {
    coins->OnCollectAlign(5, from);
    coins->OnCollectAlign(0, from);
    EXPECT_EQ(coins->collectSFX.PlayCount(), 2) << "a gain of 0 coins still sounds";
    EXPECT_EQ(coins->CoinsSent(), 1);
    // 10 frames are about 0.17 s, too short for a landing. The 120 that follow cover the last
    // departure, due at 0.4 s, and its flight.
    game.RunFrames(10);
    EXPECT_EQ(coins->collectDoneSFX.PlayCount(), 0) << "not before the first coin lands";
    game.RunFrames(120);
    EXPECT_EQ(coins->CoinsSent(), 5);
    EXPECT_EQ(coins->collectDoneSFX.PlayCount(), 1);
}

TEST_F(UiHudCoinsTest, CoinsComeFromThePoolLandOnceAndGoBack) {
    engine::LogCapture log;
    toolkit::Pool& pool = CoinPool();
    // Taken before any gain, so that the same number at the end shows the coins were reused and
    // none was made.
    const int made = pool.totalObjectsCount;
    EXPECT_GE(made, 10) << "the scene makes its coins in advance";
    // The second round flies coins that have already been returned once, which a single stream
    // would not test.
    for (int stream = 0; stream < 2; ++stream) {
        coins->OnCollectAlign(10, from);
        game.RunFrames(20);
        EXPECT_FALSE(pool.usedObjets.empty()) << "coins in the air";
        game.RunFrames(100);
        EXPECT_TRUE(pool.usedObjets.empty()) << "every coin went back after its flight";
        EXPECT_EQ(pool.freeObjects.size(), static_cast<std::size_t>(made));
    }
    EXPECT_EQ(pool.totalObjectsCount, made) << "streams make no coins";
    EXPECT_FALSE(log.Contains("Releasing a non used object")) << "one release per flight";
}

TEST_F(UiHudCoinsTest, ACoinFliesFromTheCharacterOnScreenToTheCounterIcon) {
    coins->maxPoppingGroupDelta = glm::vec3(0.0f);
    coins->OnCollectAlign(1, from);
    toolkit::Pool& pool = CoinPool();
    ASSERT_EQ(pool.usedObjets.size(), 1u);
    toolkit::UIMoveToTarget* coin = pool.usedObjets.begin()->second->Owner().GetComponent<toolkit::UIMoveToTarget>();
    const glm::vec2 target(coins->TargetPos->Position());
    // Read before any frame runs, while the coin is still where the stream placed it.
    const glm::vec2 start(coin->GetTransform().Position());
    EXPECT_LT(start.y, target.y) << "the character is below the counter on screen";
    glm::vec2 last = start;
    // The place is noted at the moment of landing, because the coin then goes back to the pool. If
    // it never lands, `last` keeps the start position and the checks below fail. The listener
    // refers to locals of this body, so it must not fire after the body ends.
    coin->onMoveDone.AddListener([&] { last = glm::vec2(coin->GetTransform().Position()); });
    game.RunFrames(60);
    EXPECT_NEAR(last.x, target.x, 2.0f);
    EXPECT_NEAR(last.y, target.y, 2.0f);
}

TEST_F(UiHudCoinsTest, TheCounterFollowsTheSavedCoinsNotTheFlyingOnes) {
    toolkit::UIIncrementableCounter& counter = *coins->counter;
    const std::int64_t before = game.Host().App()->GetCurrencies();
    EXPECT_EQ(counter.CurrentValue(), before);
    game.Host().App()->WinCurrencies(25);
    // The target moves at once, while the displayed value needs the frames below to catch up.
    EXPECT_EQ(counter.targetValue, before + 25);
    game.RunFrames(90);
    EXPECT_EQ(counter.CurrentValue(), before + 25);
    coins->OnCollectAlign(5, from);
    game.RunFrames(90);
    EXPECT_EQ(counter.CurrentValue(), before + 25) << "the flying coins are decoration";
}

}  // namespace
