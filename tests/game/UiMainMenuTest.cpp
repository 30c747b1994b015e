// The main menu and the settings popup in the real game: what the menu shows,
// PLAY and the rich start, the shop's "coming soon", the free coins, and the
// settings over the menu with switches saved at once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/platform/FileIO.h"
#include "engine/ui/Toggle.h"
#include "game/app/AppSettings.h"
#include "game/app/SavedDataController.h"
#include "game/meta/MetaDef.h"
#include "game/player/RichManagePlayer.h"
#include "game/run/CoreDef.h"
#include "tests/game/UiEndScreenSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/audio/SFXInstance.h"
#include "toolkit/ab/ABFeaturesController.h"
#include "toolkit/ab/ABFeaturesDef.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIMenusController.h"
#include "toolkit/util/VersionUtils.h"

namespace {

using scenario::Game;
using uiend::Screens;

// Drives the main menu and the settings popup by taps on their real buttons, in a fresh game for
// each test. A test taps, lets some seconds pass for a screen to open or close, then checks the
// screens, the run's state, the saved data or the save file on disk. Features are switched by
// giving the controller a changed table. The menu takes such changes in when it is shown, so tests
// that change something under an open menu call Show again.
class UiMainMenu : public ::testing::Test {
protected:
    // This game's own copy of the feature table, switched by hand.
    void SetFeature(const std::string& id, bool on) {
        toolkit::ABFeaturesController* features = toolkit::ABFeaturesController::Instance();
        auto table = std::make_shared<toolkit::ABFeaturesDef>();
        // Filled from the current table, so the other features keep their settings. An id that is
        // not in the table changes nothing.
        table->features = features->def->features;
        for (auto& f : table->features)
            if (f.id == id) f.defaultOn = on;
        features->def = table;
        // Answers already given are cached, so without this the controller could go on answering
        // from the old table.
        features->ClearCache();
    }
    bool SavedVibration() { return game.Host().App()->Data().vibrationEnabled; }
    bool SavedSound() { return game.Host().App()->Data().soundEnabled; }
    // What the save file on disk says.
    nlohmann::json SaveFile() {
        auto* saved = game.Host().App()->savedDataController.Get();
        // The file is read again on each call, so the checks compare with what was really written,
        // not with memory. It must already exist, since the result is used without a check.
        return nlohmann::json::parse(*engine::FileIO::ReadAll(saved->FullPath()));
    }

    // Click sounds started so far, anywhere in the scene.
    int ClicksPlayed() {
        // A running total found by the clip's path, not by the button, so callers compare the
        // number before and after a tap.
        int clicks = 0;
        for (engine::SceneObject* root : game.Host().GetScene().Roots())
            for (toolkit::SFXInstance* s : root->GetComponentsInChildren<toolkit::SFXInstance>())
                if (auto* source = s->Owner().GetComponent<engine::AudioSource>();
                    source && source->clip && source->clip->Path() == "audio/Click")
                    ++clicks;
        return clicks;
    }

    uiend::FreshServices services;
    Game game;
    Screens screens{game};
};

TEST_F(UiMainMenu, ShowsTheNextLevelAndTheBestScoreAndPlayStartsTheRun) {
    ASSERT_TRUE(screens.mainMenu->IsShown());
    // The menu announces the level about to be played, one above the saved number.
    EXPECT_EQ(screens.mainMenu->level->CurrentValue(), game.Host().PlayerLevel() + 1);
    EXPECT_EQ(screens.mainMenu->bestScore->CurrentValue(), game.Host().App()->GetBestScore());
    EXPECT_EQ(game.State(), "GS_WARMUP");
    screens.Tap("MainMenu/PlayButton");
    EXPECT_EQ(game.State(), "GS_STARTED");
    // The run's state changes with the tap itself, but the menu needs a moment to hide.
    screens.Seconds(0.5f);
    EXPECT_FALSE(screens.mainMenu->IsShown());
}

TEST_F(UiMainMenu, TheRichStartButtonFollowsItsFeature) {
    EXPECT_TRUE(screens.Shown("MainMenu/StartRichButton"));
    SetFeature(toolkit::ABFeatures::Start_Rich, false);
    // Shown again so that the button is set up from the changed feature.
    screens.mainMenu->Show();
    EXPECT_FALSE(screens.Shown("MainMenu/StartRichButton"));
}

TEST_F(UiMainMenu, ARichStartAfterAWatchedVideoStartsTheRunRicher) {
    screens.Tap("MainMenu/StartRichButton");
    ASSERT_TRUE(screens.VideoShowing());
    EXPECT_EQ(screens.Ads()->ShowingType(), "");
    // The tap alone must not start the run: that waits for the end of the video.
    EXPECT_EQ(game.State(), "GS_WARMUP");
    screens.WatchVideo();
    EXPECT_EQ(game.State(), "GS_STARTED");
    game.SettleRichness();
    // Compared with the value in the definition, so the test holds when the start richness is
    // tuned.
    EXPECT_EQ(game.Rich().RichPoor(), game.Core().GetCoreDef()->player.richValueStartABTestStartRich);
}

TEST_F(UiMainMenu, ARichStartVideoNotWatchedLeavesTheMenuAsItWas) {
    // Noted before the tap, so that the last check can show the skipped video gave nothing.
    const int richness = game.Host().Richness();
    screens.Tap("MainMenu/StartRichButton");
    screens.SkipVideo();
    EXPECT_EQ(game.State(), "GS_WARMUP");
    EXPECT_TRUE(screens.mainMenu->IsShown());
    EXPECT_EQ(game.Host().Richness(), richness);
}

TEST_F(UiMainMenu, ButtonsAndSwitchesClick) {
    // The order matters: the first button opens the popup that holds the next two, and its close
    // button must be tapped before the shop button on the menu below can be reached.
    for (const char* path : {"MainMenu/SettingsButton", "Settings/Panel/Vibration/Toggle", "Settings/Panel/CloseButton",
                             "MainMenu/ShopButton"}) {
        const int before = ClicksPlayed();
        screens.Tap(path);
        // Exactly one more: silence fails, and so does a button that sounds twice.
        EXPECT_EQ(ClicksPlayed(), before + 1) << path;
        // Gives the popup time to open or close, so that the next tap lands on its button.
        screens.Seconds(0.5f);
    }
}

TEST_F(UiMainMenu, WithoutItsFeatureTheSkinShopSaysComingSoon) {
    // Switched before the tap, so the button plays the bubble where it would otherwise lead to the
    // skin shop.
    SetFeature(toolkit::ABFeatures::Shop_Player_Skins, false);
    engine::Animator* bubble = screens.mainMenu->shopComingSoonAnim.Get();
    ASSERT_NE(bubble, nullptr);
    // The bubble must not be up already, or finding it after the tap would prove nothing.
    EXPECT_NE(bubble->CurrentStateName(), "Show");
    screens.Tap("MainMenu/ShopButton");
    EXPECT_EQ(bubble->CurrentStateName(), "Show");
    EXPECT_TRUE(screens.mainMenu->IsShown());
    EXPECT_FALSE(screens.Shown("ShopSkins"));
    screens.Seconds(2.0f);
    EXPECT_NE(bubble->CurrentStateName(), "Show") << "it goes away by itself";
}

TEST_F(UiMainMenu, FreeCoinsAreGivenForAWatchedVideoAndOfferedOnlyWithAVideo) {
    ASSERT_TRUE(screens.Shown("MainMenu/FreeCoins"));
    const int free = game.Host().App()->metaDef->freeCoinsRv;
    // With a gift of 0 the coin check below would pass even if nothing were given.
    ASSERT_GT(free, 0);
    const std::int64_t coins = game.Host().Coins();
    screens.Tap("MainMenu/FreeCoins");
    ASSERT_TRUE(screens.VideoShowing());
    EXPECT_EQ(screens.Ads()->ShowingType(), "shopFreeCoins");
    screens.WatchVideo();
    EXPECT_EQ(game.Host().Coins(), coins + free);

    // The setting is static and not part of this game object, so the open menu is shown again to
    // take it in.
    game::DesktopPublisherServices::SetAdsAvailable(false);
    screens.mainMenu->Show();
    EXPECT_FALSE(screens.Shown("MainMenu/FreeCoins"));
}

TEST_F(UiMainMenu, TheSettingsOpenOverTheMenuAndCloseByTheirButtonOrTheBackKey) {
    screens.Tap("MainMenu/SettingsButton");
    ASSERT_TRUE(screens.settings->IsShown());
    EXPECT_TRUE(screens.mainMenu->IsShown()) << "the menu stays under the popup";
    EXPECT_FALSE(screens.Shown("Settings/Panel/PrivacyButton")) << "consent does not apply on this machine";
    const std::string version = toolkit::VersionUtils::GetVersionData()->GetVersionLongName();
    // The expected text is built from the same key and version as the label, so the check does not
    // depend on the language.
    EXPECT_EQ(screens.settings->version->Text(),
              toolkit::LocalizationManager::Instance()->LocalizeFormat("version_n", {version}));

    screens.Tap("Settings/Panel/CloseButton");
    screens.Seconds(0.3f);
    EXPECT_FALSE(screens.Shown("Settings"));
    EXPECT_TRUE(screens.mainMenu->IsShown());

    screens.Tap("MainMenu/SettingsButton");
    ASSERT_TRUE(screens.settings->IsShown());
    auto* menus = screens.Node("Game/UI")->GetComponent<toolkit::UIMenusController>();
    ASSERT_NE(menus, nullptr);
    // True means that a menu took the key. The main menu still being up afterwards shows that the
    // key stopped at the popup.
    EXPECT_TRUE(menus->PressBack());
    screens.Seconds(0.3f);
    EXPECT_FALSE(screens.Shown("Settings"));
    EXPECT_TRUE(screens.mainMenu->IsShown()) << "the back key closes only the popup";
}

TEST_F(UiMainMenu, TheSwitchesShowTheSavedSettingsAndATapSavesAndAppliesAtOnce) {
    // Set before the popup opens, so the switch must start off and the one tap below must turn it
    // on, whatever was saved before.
    game::AppSettings::Instance()->SetVibrationsEnabled(false);
    screens.Tap("MainMenu/SettingsButton");
    EXPECT_FALSE(screens.settings->vibrationToggle->isOn);
    EXPECT_EQ(screens.settings->soundsToggle->isOn, SavedSound());
    EXPECT_TRUE(screens.Shown("Settings/Panel/Vibration/Toggle/Off")) << "the switch looks off";

    screens.Tap("Settings/Panel/Vibration/Toggle");
    EXPECT_TRUE(SavedVibration());
    EXPECT_TRUE(SaveFile()["vibrationEnabled"].get<bool>()) << "written to the save file at once";
    EXPECT_FALSE(screens.Shown("Settings/Panel/Vibration/Toggle/Off"));

    // The sound switch is tested from whatever state is saved, so the checks expect the opposite
    // of this value.
    const bool sound = SavedSound();
    screens.Tap("Settings/Panel/Sound/Toggle");
    EXPECT_EQ(SavedSound(), !sound);
    EXPECT_EQ(SaveFile()["soundEnabled"].get<bool>(), !sound);
    // The third place to change: besides the saved data and the file, the running settings must
    // follow the tap.
    EXPECT_EQ(game::AppSettings::Instance()->AudioEnabled(), !sound);
}

}  // namespace
