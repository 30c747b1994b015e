// The ambiance progression strip in the real game, on three test ambiances
// in blocks of five levels: what a refresh lays out (thumbnails, gauge, level
// numbers, markers, the bonus crown while the bonus level is ahead), what a
// victory moves on, the rebuild at each ambiance change, and the victory
// screen's copy moving on by itself once it has come in.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/ambiance/AmbianceController.h"
#include "game/ambiance/AmbiancesDef.h"
#include "game/app/SavedData.h"
#include "game/ui/UIAmbiancesProgression.h"
#include "game/ui/UIAmbiancesProgressionLevel.h"
#include "tests/game/UiEndScreenSupport.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/ui/UIIncrementableGauge.h"

namespace {

using scenario::Game;
using uiend::Screens;
using json = nlohmann::json;

const std::vector<std::string> kThumbs = {"textures/ambiance/sunny_city_thumb", "textures/ambiance/forest_thumb",
                                          "textures/ambiance/snowy_night_thumb"};

std::shared_ptr<game::AmbiancesDef> TestAmbiances() {
    engine::AssetDatabase& db = engine::AssetDatabase::Default();
    db.AddAsset("test/strip/fog", {{"type", "FogDistance"}, {"start", 40}, {"end", 120}});
    json list = json::array();
    for (std::size_t i = 0; i < kThumbs.size(); ++i) {
        const std::string path = "test/strip/amb" + std::to_string(i);
        db.AddAsset(path, {{"type", "AmbianceDef"}, {"thumb", kThumbs[i]}, {"fogColor", "#CDEBFF"}});
        list.push_back("@" + path);
    }
    db.AddAsset("test/strip/vault", {{"type", "AmbianceDef"}, {"thumb", "textures/ambiance/gold_vault_thumb"}, {"fogColor", "#FFD27A"}});
    return std::dynamic_pointer_cast<game::AmbiancesDef>(
        db.AddAsset("test/strip/Ambiances", {{"type", "AmbiancesDef"}, {"defaultFogDistance", "@test/strip/fog"},
                                             {"ambianceBonusLevelDef", "@test/strip/vault"}, {"ambiances", list}}));
}

class UiAmbianceStrip : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene's own controller when it has one, else one made here.
        ambiance = game::AmbianceController::Instance();
        if (!ambiance) ambiance = game.Host().GetScene().CreateObject("TestAmbiance")->AddComponent<game::AmbianceController>();
        ambiance->ambiancesDef = TestAmbiances();
        ambiance->changeAmbianceSectionCount = 5;
    }

    game::AppController& App() { return *game.Host().App(); }
    game::UIAmbiancesProgression& Strip() {
        return *screens.UiNode("MainMenu/AmbianceProgression")->GetComponent<game::UIAmbiancesProgression>();
    }
    void SetPlayerLevel(std::int64_t level) { App().Data().inventory.SetCount(game::SavedDataTUType::LEVEL_IDX, level); }
    void AtLevel(std::int64_t levelIdx, bool bonus = false) { ambiance->SetLevelIdx(levelIdx, false, true, bonus); }

    struct Marker {
        std::string number;
        float ratio;
        bool bonus;
    };
    static std::vector<Marker> Markers(game::UIAmbiancesProgression& strip) {
        std::vector<Marker> out;
        for (engine::Transform* child : strip.levelCont->Children()) {
            auto* marker = child->Owner().GetComponent<game::UIAmbiancesProgressionLevel>();
            if (!marker || !child->Owner().ActiveSelf()) continue;
            out.push_back({marker->levelTxt->Text(), marker->rectTransform->anchorMin.x, marker->bonusIcon->ActiveSelf()});
            EXPECT_EQ(marker->rectTransform->anchorMin, marker->rectTransform->anchorMax);
            EXPECT_FLOAT_EQ(marker->rectTransform->anchorMin.y, 0.5f);
        }
        return out;
    }
    static bool UnlockShown(game::UIAmbiancesProgression& strip) { return strip.unlockObject->ActiveSelf(); }

    uiend::FreshServices services;
    Game game;
    Screens screens{game};
    game::AmbianceController* ambiance = nullptr;
};

TEST_F(UiAmbianceStrip, ARefreshLaysOutTheBlockAroundTheCurrentLevel) {
    SetPlayerLevel(7);
    AtLevel(7);  // level 8: the second block, levels 6 to 10
    Strip().Refresh();
    game.RunFrames(1);

    EXPECT_FLOAT_EQ(Strip().progression->CurrentValue(), 0.4f);
    EXPECT_EQ(Strip().levelStart->Text(), "6");
    EXPECT_EQ(Strip().levelEnd->Text(), "11");
    EXPECT_EQ(Strip().thumbCurrent->sprite, kThumbs[1]);
    EXPECT_EQ(Strip().thumbAfter->sprite, kThumbs[2]);
    const std::vector<Marker> markers = Markers(Strip());
    ASSERT_EQ(markers.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(markers[i].number, std::to_string(7 + i));
        EXPECT_NEAR(markers[i].ratio, 0.2f * static_cast<float>(i + 1), 1e-6f);
    }
    // Level 10 (index 9) is a bonus level still ahead of the player.
    EXPECT_EQ(Strip().bonusLevelIdx, 9);
    EXPECT_TRUE(markers[3].bonus);
    EXPECT_FALSE(markers[0].bonus || markers[1].bonus || markers[2].bonus);
    EXPECT_FALSE(UnlockShown(Strip()));

    Strip().Victory();
    screens.Seconds(2.0f);
    EXPECT_FLOAT_EQ(Strip().progression->CurrentValue(), 0.6f);
    EXPECT_FALSE(UnlockShown(Strip()));

    // The last world's next one is the first again.
    AtLevel(12);
    Strip().Refresh();
    EXPECT_EQ(Strip().thumbCurrent->sprite, kThumbs[2]);
    EXPECT_EQ(Strip().thumbAfter->sprite, kThumbs[0]);
    EXPECT_EQ(Strip().levelStart->Text(), "11");
    EXPECT_EQ(Markers(Strip()).size(), 4u) << "the old markers are gone";
}

struct UnlockCase {
    int blockSize;
    std::int64_t levelIdx;
    bool unlock;
    friend std::ostream& operator<<(std::ostream& os, const UnlockCase& c) {
        return os << "blocks of " << c.blockSize << ", level index " << c.levelIdx;
    }
};

class UiAmbianceStripUnlock : public UiAmbianceStrip, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UiAmbianceStripUnlock, TheUnlockObjectShowsOnlyOnTheFifthWinOfABlock) {
    const UnlockCase& c = GetParam();
    ambiance->changeAmbianceSectionCount = c.blockSize;
    SetPlayerLevel(c.levelIdx + 1);
    AtLevel(c.levelIdx);
    Strip().Refresh();
    EXPECT_FALSE(UnlockShown(Strip()));
    Strip().Victory();
    EXPECT_EQ(UnlockShown(Strip()), c.unlock);
}

// The fifth win, not the block's last, shows it: blocks of other sizes too.
INSTANTIATE_TEST_SUITE_P(Blocks, UiAmbianceStripUnlock,
                         ::testing::Values(UnlockCase{5, 4, true}, UnlockCase{5, 9, true}, UnlockCase{5, 7, false},
                                           UnlockCase{5, 5, false}, UnlockCase{3, 2, false}, UnlockCase{6, 4, true}));

TEST_F(UiAmbianceStrip, TheBonusCrownShowsWhileTheBonusIsAheadAndAgainWhenItIsJustWon) {
    // The bonus level (index 9) just won: the player level has moved on to 10.
    // Its own ambiance leaves the controller's block where it was (the first,
    // in a session started on it): the strip still shows the level's block.
    SetPlayerLevel(10);
    AtLevel(0);
    AtLevel(9, true);
    Strip().Refresh();
    EXPECT_EQ(Strip().levelStart->Text(), "6");
    EXPECT_EQ(Strip().thumbCurrent->sprite, kThumbs[1]);
    ASSERT_EQ(Strip().bonusLevelIdx, 9);
    EXPECT_FALSE(Markers(Strip())[3].bonus) << "behind the player";
    Strip().Victory();
    EXPECT_TRUE(Markers(Strip())[3].bonus);
    EXPECT_TRUE(UnlockShown(Strip()));

    // Won further on, the crown stays off.
    SetPlayerLevel(11);
    Strip().Refresh();
    Strip().Victory();
    EXPECT_FALSE(Markers(Strip())[3].bonus);
}

TEST_F(UiAmbianceStrip, EachAmbianceChangeRebuildsAStripUntilItIsDestroyed) {
    // Strips made now take the change event before their first frame.
    engine::SceneObject* tmpl = engine::AssetDatabase::Default().LoadTemplate("ui/widgets/AmbianceProgression");
    ASSERT_NE(tmpl, nullptr);
    auto make = [&] {
        engine::SceneObject* copy = game.Host().GetScene().Instantiate(*tmpl, &screens.UiNode("MainMenu")->GetTransform());
        auto* strip = copy->GetComponent<game::UIAmbiancesProgression>();
        strip->Setup(&App());
        return strip;
    };
    game::UIAmbiancesProgression* gone = make();
    game::UIAmbiancesProgression* kept = make();
    game.RunFrames(1);

    AtLevel(12);
    for (game::UIAmbiancesProgression* strip : {gone, kept}) {
        EXPECT_EQ(strip->levelStart->Text(), "11");
        EXPECT_EQ(strip->levelEnd->Text(), "16");
        EXPECT_FLOAT_EQ(strip->progression->CurrentValue(), 0.4f);
    }

    engine::Destroy(&gone->Owner());
    game.RunFrames(1);
    AtLevel(3);  // the destroyed strip no longer listens
    EXPECT_EQ(kept->levelStart->Text(), "1");
    EXPECT_EQ(Markers(*kept).size(), 4u);
}

TEST_F(UiAmbianceStrip, TheMainMenuRefreshesItsStripAtEachShowing) {
    SetPlayerLevel(7);
    AtLevel(7);
    screens.mainMenu->Show();
    game.RunFrames(1);
    EXPECT_EQ(Strip().levelStart->Text(), "6");
    EXPECT_FLOAT_EQ(Strip().progression->CurrentValue(), 0.4f);
}

TEST_F(UiAmbianceStrip, TheVictoryScreensStripMovesOnByTheLevelJustWon) {
    SetPlayerLevel(6);
    screens.WinWith(40, 1);  // the warm-up chose level index 6; the player level is now 7
    game.Character()->Owner().SetActive(false);
    ASSERT_TRUE(screens.victory->IsShown());
    auto& strip = *screens.UiNode("Victory/AmbianceProgression")->GetComponent<game::UIAmbiancesProgression>();
    EXPECT_EQ(strip.levelStart->Text(), "6");
    EXPECT_NEAR(strip.progression->CurrentValue(), 0.2f, 0.01f) << "on the level just cleared";
    screens.Seconds(2.0f);
    EXPECT_FLOAT_EQ(strip.progression->CurrentValue(), 0.4f);
}

}  // namespace
