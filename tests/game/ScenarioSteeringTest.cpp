// Steering the real character with a finger on the real track.

#include <cmath>

#include <gtest/gtest.h>

#include "game/player/SwerveXInputHandler.h"
#include "game/run/CoreDef.h"
#include "tests/game/ScenarioSupport.h"

namespace {

using namespace scenario;

TEST(ScenarioSteering, ADragMovesTheCharacterTowardTheFingerAndStopsAtTheWalls) {
    Game game;
    game.PlayLevelOf(SectionJson("Open", 60.0f));
    game.Go();
    const float limit = game.Core().def->levelWidth / 2.0f - game::SwerveXInputHandler::xToAdd;
    // Sensibility 20 on a 1920 px high screen: 96 px of drag is one unit.
    const float pixelsPerUnit = static_cast<float>(engine::Input::ScreenHeight()) / 20.0f;

    game.finger.Down({540.0f, 600.0f});
    game.RunFrames(5);
    EXPECT_NEAR(game.Lateral(), 0.0f, 1e-3f);

    struct Step {
        float dx;
        float lateral;
        const char* what;
    };
    const Step steps[] = {
        {1.0f * pixelsPerUnit, 1.0f, "a drag of one unit to the right"},
        {300.0f - pixelsPerUnit, limit, "300 px to the right: at the right wall"},
        {800.0f, limit, "far to the right: still inside the wall"},
        // Travel pushed into the wall is not kept: dragging back leaves it at once.
        {-300.0f, limit - 300.0f / pixelsPerUnit, "300 px back to the left"},
        {-900.0f, -limit, "far to the left: at the left wall"},
    };
    for (const Step& step : steps) {
        game.finger.MoveBy(step.dx);
        game.RunFrames(30);
        EXPECT_NEAR(game.Lateral(), step.lateral, 0.02f) << step.what;
        EXPECT_LE(std::abs(game.Lateral()), limit + 0.01f) << step.what;
    }

    // Lifting the finger leaves the character where it is.
    game.finger.Up();
    game.RunFrames(30);
    EXPECT_NEAR(game.Lateral(), -limit, 0.02f);
    EXPECT_EQ(game.State(), "GS_STARTED");
}

TEST(ScenarioSteering, AFingerBeforeTheStartDoesNotSteer) {
    Game game;
    game.PlayLevelOf(SectionJson("Open", 60.0f));
    game.finger.Down({540.0f, 600.0f});
    game.finger.MoveBy(300.0f);
    game.RunFrames(30);
    EXPECT_EQ(game.State(), "GS_WARMUP");
    EXPECT_NEAR(game.Lateral(), 0.0f, 1e-3f);

    // Once running, a new touch steers.
    game.finger.Up();
    game.Go();
    game.finger.Down({540.0f, 600.0f});
    game.finger.MoveBy(-96.0f);
    game.RunFrames(30);
    EXPECT_NEAR(game.Lateral(), -1.0f, 0.02f);
}

}  // namespace
