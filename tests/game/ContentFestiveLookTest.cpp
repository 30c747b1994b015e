// The festive look of the shipped track: the cohort that switches the A/B
// feature "Festive_Look" on hangs bunting over the opening and makes the coin
// stacks shine; every other player sees the usual track. A cohort change
// (the debug panel's) rebuilds the waiting level in the new look.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/AssetDatabase.h"
#include "game/app/AppController.h"
#include "game/run/CoreController.h"
#include "game/run/Section.h"
#include "tests/game/ScenarioSupport.h"
#include "toolkit/ab/ABFeaturesController.h"

namespace {

using namespace scenario;

constexpr const char* kFeature = "Festive_Look";
constexpr const char* kCohort = "festive";

struct Look {
    bool bunting;
    std::vector<std::shared_ptr<engine::Material>> coins;  // one per coin stack of the opening
};

// What the waiting level's opening shows.
Look OpeningLook(Game& game) {
    engine::SceneObject& opening = game.Core().CurrentSections.at(0)->Owner();
    Look look{};
    const engine::Transform* arch = opening.GetTransform().Find("FestiveArch");
    look.bunting = arch && arch->Owner().ActiveInHierarchy();
    for (const engine::Transform* child : opening.GetTransform().Children())
        if (child->Owner().Name().starts_with("c_"))
            if (const engine::Transform* visual = child->Find("Visual"))
                look.coins.push_back(visual->Owner().GetComponent<engine::MeshRenderer>()->SharedMaterial());
    return look;
}

std::shared_ptr<engine::Material> MaterialAsset(const std::string& path) {
    return engine::AssetDatabase::Default().Load<engine::Material>(path);
}

void ExpectLook(Game& game, bool festive) {
    const Look look = OpeningLook(game);
    EXPECT_EQ(look.bunting, festive) << "the bunting over the opening";
    ASSERT_EQ(look.coins.size(), 3u) << "the opening's coin stacks";
    const auto expected = MaterialAsset(festive ? "materials/coin_festive" : "materials/coin");
    for (const auto& m : look.coins) EXPECT_EQ(m, expected) << "the coin stacks' material";
}

TEST(ContentFestiveLook, OnlyTheFestiveCohortSeesItAndACohortChangeRebuildsTheLevelInItsLook) {
    Game game;
    ASSERT_NE(toolkit::ABFeaturesController::Instance(), nullptr);
    EXPECT_FALSE(toolkit::ABFeaturesController::Instance()->IsFeatureActive(kFeature)) << "off by default";
    {
        SCOPED_TRACE("no cohort");
        ExpectLook(game, false);
    }

    game.Host().App()->SetPlayerCohort(kCohort);
    game.RunFrames(1);
    EXPECT_TRUE(toolkit::ABFeaturesController::Instance()->IsFeatureActive(kFeature));
    {
        SCOPED_TRACE(kCohort);
        ExpectLook(game, true);
    }

    // Another running test's cohort is back to the usual look.
    game.Host().App()->SetPlayerCohort("no_break");
    game.RunFrames(1);
    {
        SCOPED_TRACE("no_break");
        ExpectLook(game, false);
    }
}

TEST(ContentFestiveLook, AForcedFestivePlayerStartsInItsLook) {
    Game game({.seed = 1, .dataFolder = {}, .cohort = std::string(kCohort)});
    ExpectLook(game, true);
}

}  // namespace
