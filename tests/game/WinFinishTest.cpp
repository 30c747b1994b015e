#include <vector>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "game/track/WinZone.h"
#include "tests/game/PlayerTestFixture.h"
#include "toolkit/ab/ABFeatures.h"

namespace game::testing {
namespace {

// A finish of four zones, each 4 units long from z = 10: doors for POOR (20),
// MIDDLE (40) and RICH (60), then the millionaire zone.
class WinFinishTest : public PlayerTestBase {
protected:
    void SetUp() override {
        PlayerTestBase::SetUp();
        def->player.gameOverAt0 = false;
        struct Z { const char* level; int mult; bool millionaire; };
        const std::vector<Z> layout = {{"POOR", 2, false}, {"MIDDLE", 3, false}, {"RICH", 5, false},
                                       {CoreDef::kMillionaire, 10, true}};
        for (std::size_t i = 0; i < layout.size(); ++i) {
            auto* zone = Element<WinZone>({0.0f, 1.0f, 12.0f + 4.0f * static_cast<float>(i)}, {6.0f, 2.0f, 4.0f});
            zone->doorLevel = layout[i].level;
            zone->multCurency = layout[i].mult;
            zone->millionaire = layout[i].millionaire;
            zone->gift = scene.CreateObject("Gift", &zone->GetTransform());
            zone->gift->SetActive(false);
            Activate();
            zones.push_back(zone);
        }
    }
    // Runs a character of the given richness into the finish.
    TestCharacter Run(int richness) {
        TestCharacter c = MakeCharacter();
        c.player->onWin.Add([this](int mult) { wins.push_back(mult); });
        c.player->Go();
        c.rich->SetRichPoorValue(richness, true);
        Frames(6 * 60);  // long enough to cross the whole finish
        return c;
    }

    std::vector<WinZone*> zones;
    std::vector<int> wins;
};

TEST_F(WinFinishTest, TheCharacterStopsInTheFirstZoneItCannotPass) {
    struct Case { int richness; int stopZone; int mult; bool best; };
    const std::vector<Case> cases = {
        {10, 0, 2, false},   // BROKE: the first door stays shut
        {45, 2, 5, false},   // MIDDLE: through POOR and MIDDLE, stops at RICH
        {65, 3, 10, false},  // RICH: stops in the millionaire zone without the best finish
        {85, 3, 10, true},   // MILLIONAIRE: stops there too, and its door opens
    };
    for (const Case& k : cases) {
        wins.clear();
        for (WinZone* z : zones) z->gift->SetActive(false);
        TestCharacter c = Run(k.richness);
        EXPECT_EQ(wins, std::vector<int>{k.mult}) << k.richness;
        EXPECT_TRUE(c.player->Win());
        EXPECT_EQ(c.player->BestWin(), k.best) << k.richness;
        EXPECT_TRUE(c.winHandler->Won());
        EXPECT_EQ(c.winHandler->LastWinZone(), zones[k.stopZone]);
        for (int i = 0; i < static_cast<int>(zones.size()); ++i) {
            const bool opened = i < k.stopZone || (i == k.stopZone && k.best);
            EXPECT_EQ(zones[i]->Passed(), opened) << k.richness << " zone " << i;
            EXPECT_EQ(zones[i]->gift->ActiveSelf(), opened);
        }
        // Stopped inside the zone it could not pass.
        const float z = c.player->GetTransform().Position().z;
        const float zoneStart = 10.0f + 4.0f * static_cast<float>(k.stopZone);
        EXPECT_GT(z, zoneStart - 0.5f) << k.richness;
        EXPECT_LT(z, zoneStart + 1.0f) << k.richness;
        EXPECT_EQ(c.anim->GetFloat("Speed"), 0.0f);
        EXPECT_TRUE(c.anim->IsTriggerPending("Win"));
        c.player->Owner().SetActive(false);
    }
}

TEST_F(WinFinishTest, UnderFinalMomentumTheBestFinishIsTheMillionaireZone) {
    SetFeatures({toolkit::ABFeatures::Final_Momentum});
    struct Case { int richness; bool best; };
    for (const Case& k : std::vector<Case>{{85, true}, {65, true}, {45, false}}) {
        TestCharacter c = Run(k.richness);
        EXPECT_EQ(c.player->BestWin(), k.best) << k.richness;
        c.player->Owner().SetActive(false);
    }
}

TEST_F(WinFinishTest, ZonesThatTakeTheControlAwayBringTheCharacterBackToTheCentre) {
    TestCharacter c = MakeCharacter();
    c.player->Go();
    c.rich->SetRichPoorValue(85, true);
    c.swerve->InputDown({500.0f, 500.0f, 0.0f});
    c.swerve->InputMove({500.0f + 2.0f * 96.0f, 500.0f, 0.0f});  // two units right
    Frames(60);
    ASSERT_GT(c.mover->GetTransform().LocalPosition().x, 1.5f);
    Frames(60);  // into the finish (moveActive off everywhere)
    EXPECT_TRUE(c.winHandler->IsWinning());
    EXPECT_NEAR(c.mover->GetTransform().LocalPosition().x, 0.0f, 0.05f);

    // Once stopped, further zones raise nothing even if the body slides on.
    Frames(5 * 60);
    ASSERT_TRUE(c.winHandler->Won());
    int raised = 0;
    c.winHandler->onTryPassDoor.Add([&](WinZone&) { ++raised; });
    c.winHandler->OnTriggerEnter(*zones[0]->Owner().GetComponent<engine::Collider>());
    EXPECT_EQ(raised, 0);
}

TEST_F(WinFinishTest, AfterTheStopTheVisualTurnsToFaceTheCamera) {
    TestCharacter c = Run(10);
    const glm::quat facing = c.move->visualRotation->GetTransform().LocalRotation();
    EXPECT_NEAR(std::abs(engine::MathUtil::ToEuler(facing).y), 180.0f, 0.5f);
}

}  // namespace
}  // namespace game::testing
