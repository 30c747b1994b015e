// The skin shop's draw in the real game: the highlight over the skins not
// owned yet, its steps growing longer, the landing on the won skin, which is
// paid for only then, and the gacha and free-coins buttons going once every
// skin is owned.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/UiShopSupport.h"
#include "toolkit/fx/FX.h"

namespace {

using uishop::kGachaCost;
using uishop::kStepCount;
using uishop::kStepInc;
using uishop::kStepStart;

class UiShopDraw : public uishop::ShopTest {
protected:
    // The cells lit this frame.
    std::vector<std::string> Lit() {
        std::vector<std::string> lit;
        for (const auto& ref : SkinPanel().Slots())
            if (ref && ref->GachaHighlighted()) lit.push_back(ref->skinDef->Id());
        return lit;
    }
    struct Step {
        std::string id;
        int frames = 0;
    };
    // Frame by frame until the draw has landed: each run of frames one cell
    // stayed lit, and the coins at each frame.
    std::vector<Step> Watch(std::vector<std::int64_t>* coins = nullptr) {
        std::vector<Step> steps;
        for (int frame = 0; frame < 10 * scenario::kFps && SkinPanel().Drawing(); ++frame) {
            const std::vector<std::string> lit = Lit();
            EXPECT_LE(lit.size(), 1u) << "one cell lit at a time";
            const std::string id = lit.empty() ? "" : lit.front();
            if (steps.empty() || steps.back().id != id) steps.push_back({id, 0});
            ++steps.back().frames;
            if (coins) coins->push_back(App().GetCurrencies());
            G().RunFrames(1);
        }
        return steps;
    }
    void OwnAllBut(const std::vector<std::string>& locked) {
        for (const auto& skin : Players().GetDefList())
            if (std::find(locked.begin(), locked.end(), skin->Id()) == locked.end() && !Players().IsUnlocked(*skin))
                Players().SetUnlocked(skin);
    }
    static int Frames(float seconds) { return static_cast<int>(seconds * scenario::kFps + 0.5f); }
};

TEST_F(UiShopDraw, WithTwoLockedSkinsTheHighlightAlternatesAndLandsOnThePaidPrize) {
    OwnAllBut({"test_cop", "test_chef"});
    SetCoins(1000);
    OpenSkinShop();
    ASSERT_TRUE(S().Shown("ShopSkins/Panel/Gacha"));
    EXPECT_EQ(SkinPanel().gachaCost->CurrentValue(), kGachaCost);

    S().Tap("ShopSkins/Panel/Gacha");
    ASSERT_TRUE(SkinPanel().Drawing());
    EXPECT_FALSE(S().Shown("ShopSkins/Panel/Gacha"));
    EXPECT_FALSE(S().Shown("ShopSkins/Panel/FreeCoins"));
    std::vector<std::int64_t> coins;
    const std::vector<Step> steps = Watch(&coins);

    // kStepCount steps alternating between the two, each longer than the last,
    // then the landing (which may stay on the last lit cell).
    ASSERT_GE(steps.size(), static_cast<std::size_t>(kStepCount)) << "the draw lit too few cells";
    for (int k = 0; k < kStepCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(steps[k].id == "test_cop" || steps[k].id == "test_chef") << steps[k].id;
        if (k > 0) {
            EXPECT_NE(steps[k].id, steps[k - 1].id);
        }
        if (k > 1 && k + 1 < kStepCount) {
            EXPECT_GT(steps[k].frames, steps[k - 1].frames);
        }
    }
    for (std::size_t i = 0; i + 1 < coins.size(); ++i) EXPECT_EQ(coins[i], 1000) << "nothing is paid before the landing";

    G().RunFrames(1);
    EXPECT_EQ(App().GetCurrencies(), 1000 - kGachaCost);
    const std::string won = CurrentSkin();
    EXPECT_TRUE(won == "test_cop" || won == "test_chef") << won;
    EXPECT_EQ(steps.back().id, won) << "the draw lands on the prize";
    EXPECT_TRUE(Players().IsUnlocked(won));
    game::UICharacSlot* prize = SkinSlot(won);
    EXPECT_TRUE(prize->GachaHighlighted());
    EXPECT_TRUE(prize->gachaResultFx->ActiveSelf());
    EXPECT_EQ(SkinPanel().CurrentSelection(), prize);
    EXPECT_EQ(SaveFile()["playerSkins"]["currentId"], won);
    int bursts = 0;
    for (toolkit::FX* fx : G().Host().GetScene().FindAll<toolkit::FX>())
        if (fx->Owner().Name().starts_with("GachaComplete") && fx->PlayCount() > 0) ++bursts;
    EXPECT_EQ(bursts, 1) << "the prize's confetti";
    // One skin is left: the button comes back.
    EXPECT_TRUE(S().Shown("ShopSkins/Panel/Gacha"));
}

TEST_F(UiShopDraw, WithOneLockedSkinThePrizeShowsAfterTheFirstStepAndTheButtonsGo) {
    OwnAllBut({"test_king"});
    SetCoins(1000);
    OpenSkinShop();
    EXPECT_TRUE(S().Shown("ShopSkins/Panel/FreeCoins"));
    S().Tap("ShopSkins/Panel/Gacha");
    const std::vector<Step> steps = Watch();
    ASSERT_EQ(steps.size(), 1u) << "no highlight run";
    EXPECT_EQ(steps[0].id, "test_king");
    // The tap's second frame counts in: the landing takes stepStartDuration.
    EXPECT_NEAR(steps[0].frames + 1, Frames(kStepStart), 2);

    G().RunFrames(1);
    EXPECT_EQ(CurrentSkin(), "test_king");
    EXPECT_EQ(App().GetCurrencies(), 1000 - kGachaCost);
    EXPECT_FALSE(S().Shown("ShopSkins/Panel/Gacha")) << "nothing left to win";
    EXPECT_FALSE(S().Shown("ShopSkins/Panel/FreeCoins"));

    // The win is in the save file: a restart still owns it.
    StartGame();
    EXPECT_TRUE(Players().IsUnlocked("test_king"));
    EXPECT_EQ(App().GetCurrencies(), 1000 - kGachaCost);
}

TEST_F(UiShopDraw, ADrawThePlayerCannotPayShakesTheButtonAndChangesNothing) {
    SetCoins(kGachaCost - 1);
    OpenSkinShop();
    const std::string before = SaveFileText();
    S().Tap("ShopSkins/Panel/Gacha");
    EXPECT_FALSE(SkinPanel().Drawing());
    EXPECT_EQ(SkinPanel().gachaButtonAnim->CurrentStateName(), "TooExpensive");
    EXPECT_TRUE(S().Shown("ShopSkins/Panel/Gacha"));
    EXPECT_EQ(SaveFileText(), before);
    EXPECT_TRUE(Lit().empty());
}

TEST_F(UiShopDraw, TheShopStaysWhileADrawLands) {
    SetCoins(1000);
    OpenSkinShop();
    S().Tap("ShopSkins/Panel/Grid/test_cop");
    ASSERT_TRUE(S().Shown("ShopSkins/Panel/Purchase"));
    S().Tap("ShopSkins/Panel/Gacha");
    ASSERT_TRUE(SkinPanel().Drawing());
    EXPECT_FALSE(S().Shown("ShopSkins/Panel/Purchase")) << "nothing is bought under the highlight";
    S().Tap("ShopSkins/Close");
    EXPECT_TRUE(Shop("ShopSkins").IsShown());
    // Cells cannot be chosen under the highlight either.
    S().Tap("ShopSkins/Panel/Grid/default");
    EXPECT_TRUE(SkinPanel().Drawing());
    Watch();
    S().Tap("ShopSkins/Close");
    S().Seconds(1.0f);
    EXPECT_FALSE(Shop("ShopSkins").IsShown());
    EXPECT_NE(CurrentSkin(), "default") << "the prize was given";
}

}  // namespace
