#pragma once

// The shipped interface in the real game scene: finders for its screens and
// a finger that presses a button where a player would, through the event
// system's hit test.

#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/ui/UIConfirmPopup.h"
#include "game/ui/UICoreGame.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIRootController.h"
#include "tests/game/ScenarioSupport.h"
#include "toolkit/ui/UIMenusController.h"

namespace uitest {

using scenario::Game;

class InterfaceTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    // Paths below the game scene's root ("UI/CoreGame").
    engine::SceneObject* Node(const std::string& path) { return game.Host().GetScene().FindByPath("Game/" + path); }
    template <class T>
    T* Find(const std::string& path) {
        engine::SceneObject* node = Node(path);
        EXPECT_NE(node, nullptr) << path;
        T* found = node ? node->GetComponent<T>() : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    game::UIRootController& Root() { return *Find<game::UIRootController>("UI"); }
    toolkit::UIMenusController& Menus() { return *Find<toolkit::UIMenusController>("UI"); }
    game::UICoreGame& CoreGame() { return *Find<game::UICoreGame>("UI/CoreGame"); }
    game::UIConfirmPopup& QuitPopup() { return *Find<game::UIConfirmPopup>("UI/QuitPopup"); }
    game::UIPause& Pause() { return *Find<game::UIPause>("UI/Pause"); }

    // A tap at the centre of the button's rectangle on screen: down, a frame,
    // up, a frame; false when the button is missing.
    bool Tap(const std::string& path) {
        engine::SceneObject* node = Node(path);
        auto* rect = node ? node->GetComponent<engine::UiRect>() : nullptr;
        if (!rect || !node->GetComponent<engine::Button>()) {
            ADD_FAILURE() << "no button at " << path;
            return false;
        }
        const engine::Rect r = rect->ScreenRect();
        const glm::vec2 centre = (r.min + r.max) * 0.5f;
        game.finger.Down(centre);
        game.finger.Up();
        game.RunFrames(2);
        return true;
    }

    // Starts a run and lets the in-run screen come in.
    void StartRun() {
        game.Go();
        game.RunFrames(20);
    }

    Game game;
};

}  // namespace uitest
