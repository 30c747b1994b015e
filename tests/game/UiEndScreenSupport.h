#pragma once

// The main menu, the settings popup and the end screens in the real game:
// the shipped screens under the game's interface root, buttons pressed
// with a finger on their centre through the real hit test, and the desktop's
// rewarded videos watched or skipped on their own overlay.

#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/app/AppController.h"
#include "game/run/CoreController.h"
#include "game/run/ScoreController.h"
#include "game/services/DesktopAdPresenter.h"
#include "game/services/DesktopPublisherServices.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UILevelRewardsPopup.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UISettings.h"
#include "game/ui/UIVictory.h"
#include "tests/game/ScenarioSupport.h"

namespace uiend {

using scenario::kFps;

// Fresh publisher services for each test (their ad pacing lives in the process).
struct FreshServices {
    FreshServices() { game::PublisherServices::SetInstance(nullptr); }
    ~FreshServices() {
        game::DesktopPublisherServices::SetAdsAvailable(true);
        game::PublisherServices::SetInstance(nullptr);
    }
};

class Screens {
public:
    explicit Screens(scenario::Game& game) : game_(game) {
        mainMenu = Find<game::UIMainMenu>("MainMenu");
        settings = Find<game::UISettings>("Settings");
        victory = Find<game::UIVictory>("Victory");
        gameOver = Find<game::UIGameOver>("GameOver");
    }

    engine::SceneObject* Node(const std::string& path) { return game_.Host().GetScene().FindByPath(path); }
    // A screen's node by its path below the interface root ("Victory/ContinueCoins").
    engine::SceneObject* UiNode(const std::string& path) { return Node("Game/UI/" + path); }
    bool Shown(const std::string& path) {
        engine::SceneObject* n = UiNode(path);
        return n && n->ActiveInHierarchy();
    }
    bool Interactable(const std::string& path) {
        engine::SceneObject* n = UiNode(path);
        engine::Button* b = n ? n->GetComponent<engine::Button>() : nullptr;
        return b && b->IsInteractable();
    }

    // A finger down and up on the centre of the node's rectangle, one frame each.
    void TapAt(const std::string& scenePath) {
        engine::SceneObject* n = Node(scenePath);
        ASSERT_NE(n, nullptr) << scenePath;
        auto* rect = n->GetComponent<engine::UiRect>();
        ASSERT_NE(rect, nullptr) << scenePath;
        const glm::vec2 at = rect->ScreenRect().Center();
        game_.finger.Down(at);
        game_.finger.Up();
        game_.RunFrames(2);
    }
    void Tap(const std::string& uiPath) { TapAt("Game/UI/" + uiPath); }

    // Past the level-rewards popup when the win brought a pickup skin in view
    // (closed as it is, without its interstitial); nothing otherwise.
    void PassLevelRewards() {
        engine::SceneObject* n = UiNode("LevelRewardsPopup");
        auto* popup = n ? n->GetComponent<game::UILevelRewardsPopup>() : nullptr;
        if (!popup || !popup->IsShown()) return;
        popup->HideWithCallback();
        game_.RunFrames(2);
    }

    void Seconds(float s) { game_.RunFrames(static_cast<int>(s * kFps + 0.5f)); }

    // A run on a plain straight (nothing on it changes the score), started,
    // its richness settled, then won at once with this score before the
    // finish's multiplier.
    void WinWith(std::int64_t score, int mult) {
        StartPlainRun();
        game_.Core().scoreController->InitScore(score);
        game_.Core().Win(mult);
        game_.RunFrames(2);
    }
    void Lose() {
        StartPlainRun();
        game_.Core().GameOver();
        game_.RunFrames(2);
    }

    // The rewarded video on the desktop's overlay: watched to its end and
    // finished, or closed before its end.
    void StartPlainRun() {
        game_.PlayLevelOf(scenario::SectionJson("Plain", 60.0f));
        game_.Go();
        // Past the opening's pickups, on the plain straight.
        ASSERT_TRUE(game_.RunUntil([this] { return game_.Distance() > scenario::kStartLength + 2.0f; }));
        game_.SettleRichness();
    }

    game::DesktopAdPresenter* Ads() { return game::DesktopPublisherServices::Presenter(); }
    bool VideoShowing() { return Ads() && Ads()->ShowingKind() == game::DesktopAdPresenter::Kind::Rewarded; }
    void WatchVideo() {
        ASSERT_TRUE(VideoShowing());
        Seconds(Ads()->rewardedSeconds + 0.2f);
        TapAt("Game/VideoAd/Overlay/FinishButton");
        game_.RunFrames(2);
    }
    void SkipVideo() {
        ASSERT_TRUE(VideoShowing());
        Seconds(1.0f);
        TapAt("Game/VideoAd/Overlay/CloseButton");
        game_.RunFrames(2);
    }

    game::UIMainMenu* mainMenu = nullptr;
    game::UISettings* settings = nullptr;
    game::UIVictory* victory = nullptr;
    game::UIGameOver* gameOver = nullptr;

private:
    template <class T>
    T* Find(const std::string& name) {
        engine::SceneObject* n = UiNode(name);
        T* screen = n ? n->GetComponent<T>() : nullptr;
        EXPECT_NE(screen, nullptr) << "no screen Game/UI/" << name;
        return screen;
    }

    scenario::Game& game_;
};

}  // namespace uiend
