// The real pickups and gates met by the real character in a small test
// section after the opening.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/track/PickUpItem.h"
#include "game/track/ThresholdRichZone.h"
#include "tests/game/ScenarioSupport.h"

namespace {

using namespace scenario;

// The test section follows the opening; its element stands 10 units in.
constexpr float kElementAt = kStartLength + 10.0f;

template <class T>
T* ElementOfTestSection(Game& game) {
    // Sections in creation order: opening, the test section, finish.
    game::Section* section = game.Core().CurrentSections.at(1).Get();
    return section ? section->Owner().GetComponentInChildren<T>(engine::Search{true, true}) : nullptr;
}

struct PickupCase {
    const char* element;
    int change;
    float lane = 0.0f;  // where the character runs through it
    friend std::ostream& operator<<(std::ostream& os, const PickupCase& c) {
        return os << c.element << " at x " << c.lane << ": " << c.change;
    }
};

class ScenarioPickup : public ::testing::TestWithParam<PickupCase> {};

TEST_P(ScenarioPickup, ChangesTheRichnessByItsValue) {
    const PickupCase& c = GetParam();
    Game game;
    game.PlayLevelOf(SectionJson("OnePickup", 20.0f, json::array({Element(c.element, "Item", {0, 0, 10})})));
    game.Go();
    if (c.lane != 0.0f) {
        // 96 px of drag is one unit sideways.
        game.finger.Down({540.0f, 600.0f});
        game.finger.MoveBy(c.lane * 96.0f);
    }
    // Past the opening and its own pickups, before the item: a known richness
    // in the middle of the scale.
    ASSERT_TRUE(game.RunUntil([&] { return game.Distance() > kStartLength + 2.0f; }));
    const int before = 50;
    game.Rich().SetRichPoorValue(before, true);

    ASSERT_TRUE(game.RunUntil([&] { return game.Distance() > kElementAt + 2.0f; }));
    game.SettleRichness();
    EXPECT_EQ(game.Rich().RichPoor(), before + c.change) << c.element;
    EXPECT_EQ(game.Host().Score(), before + c.change) << "the score follows the richness";
    // Used up: the pickup is gone, and a pair's other door with it.
    game::Section* section = game.Core().CurrentSections.at(1).Get();
    for (game::PickUpItem* item : section->Owner().GetComponentsInChildren<game::PickUpItem>(engine::Search{true, true}))
        EXPECT_TRUE(item->IsUse()) << item->Owner().Name();
    EXPECT_EQ(game.State(), "GS_STARTED");
}

INSTANTIATE_TEST_SUITE_P(RealPickups, ScenarioPickup,
                         ::testing::Values(PickupCase{"pickups/Coins2", 2}, PickupCase{"pickups/Cash5", 5},
                                           PickupCase{"pickups/GoldBar10", 10}, PickupCase{"pickups/Bill5", -5},
                                           PickupCase{"pickups/Tax10", -10},
                                           // The pairs: the good door on the left, the bad one on the right.
                                           PickupCase{"gates/Pair15", 15, -1.5f}, PickupCase{"gates/Pair15", -15, 1.5f},
                                           PickupCase{"gates/Pair25", 25, -1.5f}, PickupCase{"gates/Pair25", -25, 1.5f}),
                         [](const auto& info) {
                             const float lane = info.param.lane;
                             return NameOf(info.param.element) + (lane < 0 ? "_left" : lane > 0 ? "_right" : "");
                         });

TEST(ScenarioPickupCount, TheShownRichnessCountsUpOverFrames) {
    Game game;
    game.PlayLevelOf(SectionJson("OnePickup", 20.0f, json::array({Element("pickups/GoldBar10", "Item", {0, 0, 10})})));
    game.Go();
    ASSERT_TRUE(game.RunUntil([&] { return game.Distance() > kStartLength + 2.0f; }));
    game.SettleRichness();
    const int before = game.Rich().RichPoor();
    ASSERT_TRUE(game.RunUntil([&] { return game.Rich().TargetRichPoor() != before; }));

    // The target moves at once; the shown value climbs to it frame by frame.
    int shown = game.Rich().RichPoor(), frames = 0;
    EXPECT_LT(shown, before + 10);
    while (shown < before + 10 && frames < 60) {
        game.RunFrames(1);
        ++frames;
        EXPECT_GE(game.Rich().RichPoor(), shown) << "never goes back";
        shown = game.Rich().RichPoor();
    }
    EXPECT_EQ(shown, before + 10);
    EXPECT_GT(frames, 1);
}

struct GateCase {
    const char* gate;
    int richness;
    const char* endState;
    friend std::ostream& operator<<(std::ostream& os, const GateCase& c) {
        return os << c.gate << " at " << c.richness << " -> " << c.endState;
    }
};

class ScenarioThresholdGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(ScenarioThresholdGate, LetsThroughOnlyACharacterRichEnough) {
    const GateCase& c = GetParam();
    Game game;
    game.PlayLevelOf(SectionJson("OneGate", 20.0f, json::array({Element(c.gate, "Gate", {0, 0, 10})})));
    game.Go();
    ASSERT_TRUE(game.RunUntil([&] { return game.Distance() > kStartLength + 2.0f; }));
    game.Rich().SetRichPoorValue(c.richness, true);

    ASSERT_TRUE(game.RunToEnd());
    EXPECT_EQ(game.State(), c.endState) << c.gate << " at richness " << c.richness;
    game::ThresholdRichZone* gate = ElementOfTestSection<game::ThresholdRichZone>(game);
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->IsUse());
    if (std::string(c.endState) == "GS_GAME_OVER") {
        // Down at the gate, and it stays there.
        EXPECT_TRUE(game.Character()->IsDie());
        const float at = game.Distance();
        EXPECT_NEAR(at, kElementAt, 1.0f);
        game.RunFrames(kFps);
        EXPECT_FLOAT_EQ(game.Distance(), at);
    }
}

INSTANTIATE_TEST_SUITE_P(RealGates, ScenarioThresholdGate,
                         ::testing::Values(GateCase{"gates/Threshold40", 39, "GS_GAME_OVER"},
                                           GateCase{"gates/Threshold40", 40, "GS_WON"},
                                           GateCase{"gates/Threshold20", 5, "GS_GAME_OVER"},
                                           GateCase{"gates/Threshold60", 75, "GS_WON"}),
                         [](const auto& info) {
                             return NameOf(info.param.gate) + "_at_" + std::to_string(info.param.richness);
                         });

}  // namespace
