// A designer edits a section while the game runs with --watch: the level on
// screen stays as it was built, the next one is built from the saved file.

#include <fstream>

#include "ScenarioSupport.h"
#include "engine/serial/AssetReloader.h"
#include "game/run/CoreDef.h"
#include "game/run/ProgressionDef.h"
#include "game/track/PickUpItem.h"

namespace scenario {
namespace {

constexpr const char* kSection = "sections/CashOrBills";
constexpr const char* kPickup = "e_20_0";  // a copy of pickups/Cash5

// The pickup's value in the live copy of the section, NaN without one.
float LiveValue(game::CoreController& core) {
    for (const auto& section : core.CurrentSections)
        if (section && section->Owner().Name() == "CashOrBills")
            if (engine::Transform* node = section->GetTransform().Find(kPickup))
                if (auto* item = node->Owner().GetComponent<game::PickUpItem>()) return item->valueChange;
    return std::nanf("");
}

TEST(ScenarioReload, AnEditedSectionBuildsTheNextLevelAndLeavesTheRunningOneAlone) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no file watching in the web build: live reload is a desktop tool";
#endif
    TempFolder assets;
    fs::copy(FD_SOURCE_DIR "/assets", assets.Path(), fs::copy_options::recursive);
    GameOptions options;
    options.assetsFolder = assets.Path();
    options.watch = true;
    Game game(options);
    engine::AssetReloader* reloader = game.Host().Reloader();
    ASSERT_NE(reloader, nullptr);

    engine::Ref<game::Section> section =
        engine::AssetDatabase::Default().LoadTemplate(kSection)->GetComponent<game::Section>();
    game.PlayLevelOf(std::vector<std::string>{kSection});
    game.Go();
    game.RunFrames(30);
    const float before = LiveValue(game.Core());
    ASSERT_FLOAT_EQ(before, 5.0f);

    // Saved the way many editors save: a new file renamed over the old one.
    const fs::path file = assets.Path() / (std::string(kSection) + ".json");
    json data = json::parse(std::ifstream(file));
    for (json& child : data["children"])
        if (child["name"] == kPickup) child["set"] = {{"PickUpItem", {{"valueChange", 77}}}};
    const fs::path temp = file.parent_path() / ".CashOrBills.json.tmp";
    std::ofstream(temp) << data.dump(1);
    fs::rename(temp, file);

    auto reloaded = [&] {
        for (const engine::ReloadResult& r : reloader->Recent())
            if (r.path == kSection) return true;
        return false;
    };
    ASSERT_TRUE(game.RunUntil(reloaded, 60));
    EXPECT_TRUE(reloader->Recent().back().ok) << reloader->Recent().back().error;

    // The level being played keeps the section it was built with.
    EXPECT_EQ(game.State(), "GS_STARTED");
    EXPECT_FLOAT_EQ(LiveValue(game.Core()), before);

    // What the level generator draws from leads to the new version...
    const game::ProgressionDef* progression = game.Core().def->GetProgression();
    engine::SceneObject* fresh = engine::AssetDatabase::Default().LoadTemplate(kSection);
    EXPECT_TRUE(std::any_of(progression->sections.begin(), progression->sections.end(),
                            [&](const engine::Ref<game::Section>& s) { return s && &s->Owner() == fresh; }));
    EXPECT_EQ(&section->Owner(), fresh) << "a reference taken before the edit leads to the new version";

    // ... and the next warm-up is built from it.
    game.PlayLevelOf(std::vector<std::string>{kSection});
    EXPECT_FLOAT_EQ(LiveValue(game.Core()), 77.0f);
}

}  // namespace
}  // namespace scenario
