/*
 * Brings up a complete game session, runs its frames and reads back what a player would see. The
 * constructor resets engine state that is shared by the process, installs the cohort service,
 * loads the scene and keeps references to the objects that the getters query. Frames then go
 * either to the headless backend or to a runner supplied from outside, with edited assets polled
 * first when watching. StateJson gathers the getters into one answer. Because time, input, random
 * numbers and the asset database are shared, building a second host resets them for the first one
 * too.
 */
#include "automation/GameHost.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/AssetReloader.h"
#include "engine/serial/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/ambiance/AmbianceController.h"
#include "game/ambiance/AmbianceDef.h"
#include "game/app/AppController.h"
#include "game/app/SavedData.h"
#include "game/player/Player.h"
#include "game/player/RichManagePlayer.h"
#include "game/run/CoreController.h"
#include "game/run/ScoreController.h"
#include "game/run/Section.h"
#include "game/services/AnalyticsLog.h"
#include "toolkit/ab/DesktopPublisherCohortService.h"
#include "toolkit/ab/PublisherCohortService.h"
#include "toolkit/ab/ToolkitABCohortProvider.h"
#include "toolkit/ads/UIFakeVideoAd.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/ui/UIMenuBase.h"
#include "toolkit/ui/UIMenusController.h"

namespace automation {

using namespace game;

GameHost::GameHost(const HostOptions& options) {
    engine::Time::Reset();
    engine::Input::Reset();
    // A quit request left by an earlier session would otherwise end RunFrames before its first
    // frame.
    engine::Application::ClearQuitRequest();
    // Read by the scene's components at creation (the debug panel's lock).
    engine::Application::SetEditor(options.dev);
    // An empty option leaves the folder as it is, including one set by an earlier host. Both
    // folders must be settled before the preferences are read again and before the asset root is
    // taken from Paths below.
    if (!options.dataFolder.empty()) engine::Paths::SetDataFolder(options.dataFolder);
    if (!options.assetsFolder.empty()) engine::Paths::SetAssetsFolder(options.assetsFolder);
    engine::Prefs::ResetForTests();  // read again from this data folder

    RegisterAllTypes(engine::TypeRegistry::Instance());

    // The test is for presence, so 0 is a valid seed. Without a seed the shared generator carries
    // on from its current state and the session seed is cleared.
    if (options.seed) engine::Random::Shared() = engine::Random(static_cast<int>(*options.seed));
    engine::Random::SetSessionSeed(options.seed ? std::optional<int>(static_cast<int>(*options.seed)) : std::nullopt);
    // Empty: the system's language.
    toolkit::LocalizationManager::ForceLanguageCode(options.lang);

    engine::AssetDatabase& assets = engine::AssetDatabase::Default();
    // The default database outlives a host, so it is emptied before it gets a root that may differ
    // from the last one.
    assets.Clear();
    assets.SetRoot(engine::Paths::AssetsFolder());
    // Needs the asset root, because it loads the cohort definitions. It comes before the scene so
    // that components created by LoadScene already find this session's service, and so that an
    // unknown cohort throws before a scene exists.
    InstallCohortService(options, assets);
    scene_ = std::make_unique<engine::Scene>(true);
    backend_ = std::make_unique<engine::HeadlessBackend>(*scene_, options.screenWidth, options.screenHeight);
    assets.LoadScene(options.scenePath, *scene_);
    app_ = scene_->FindFirst<AppController>();
    menus_ = scene_->FindFirst<toolkit::UIMenusController>();
    // Gathered only here, so AdShown just checks which of these objects is active; an ad object
    // created later would not be noticed.
    for (toolkit::UIFakeVideoAd* ad : scene_->FindAll<toolkit::UIFakeVideoAd>(engine::Search{true, true})) ads_.push_back(ad);
    // Logged rather than thrown: the host stays usable, and the getters that go through app_
    // answer zero or empty.
    if (!app_) engine::Log::Error("The game scene has no AppController");
    if (options.watch) StartWatching(assets);
}

void GameHost::StartWatching(engine::AssetDatabase& assets) {
    reloader_ = std::make_unique<engine::AssetReloader>(assets);
    std::string why;
    // Failing to watch is not fatal. Dropping the reloader makes Reloader() return null and lets
    // RunFrames use the backend's own loop again.
    if (!reloader_->Start(&why)) {
        engine::Log::Warning("--watch: " + why + "; the game goes on without live reload");
        reloader_.reset();
        return;
    }
    engine::Log::Info("Watching " + assets.Root().string() + " for edited assets");
}

void GameHost::InstallCohortService(const HostOptions& options, engine::AssetDatabase& assets) {
    // A fresh cohort service per session, running the content's tests; a
    // seeded session draws a new player's cohort from its seed.
    std::optional<engine::Random> random;
    // A separate generator built from the same seed, so drawing a cohort does not advance
    // Random::Shared().
    if (options.seed) random = engine::Random(static_cast<int>(*options.seed));
    auto service = std::make_shared<toolkit::DesktopPublisherCohortService>(random);
    service->SetCohorts(assets.Load<toolkit::ABCohortsDef>(CohortsPath));
    // Attached before the service becomes current, so that the first draw is logged as well.
    service->onCohortDrawn = [](const std::string& cohort) {
        AnalyticsLog::Shared().Append("ab_cohort", {{"source", "publisher"}, {"cohort", cohort}});
    };
    if (options.cohort) {
        // Throwing here leaves the previously current service in place, since SetCurrent is
        // reached only with an accepted cohort.
        if (!service->IsKnownCohort(*options.cohort)) {
            std::string known = "\"\" (none), " + toolkit::ToolkitABCohortProvider::ControlCohortName;
            for (const std::string& test : service->GetAbTests()) known += ", " + test;
            throw UnknownCohort("--cohort '" + *options.cohort + "' is not a running A/B test of " + CohortsPath +
                                "; known: " + known);
        }
        service->ForceCohort(*options.cohort);
    }
    toolkit::PublisherCohortService::SetCurrent(service);
}

// The backend was built on a reference to the scene, so the scene goes last. The destructor is
// defined here because AssetReloader is only forward declared in the header, and unique_ptr needs
// the full type to delete it.
GameHost::~GameHost() {
    reloader_.reset();
    backend_.reset();
    scene_.reset();
}

void GameHost::RunFrame() {
    if (reloader_) reloader_->Poll();
    if (frameRunner_)
        frameRunner_();
    else
        backend_->RunFrame();
}

int GameHost::RunFrames(int frames) {
    // The backend's batch loop bypasses RunFrame, so it is taken only when there is neither a
    // runner to call nor a reloader to poll.
    if (!frameRunner_ && !reloader_) return backend_->RunFrames(frames);
    int run = 0;
    // Quit is checked before each frame, and the frame that asks for it still counts: with 10
    // frames wanted and quit requested during the third, the result is 3.
    for (; run < frames && !backend_->QuitRequested(); ++run) RunFrame();
    return run;
}

AppController* GameHost::App() const { return app_.Get(); }

CoreController* GameHost::Core() const { return app_ ? app_->coreGame.Get() : nullptr; }

std::string GameHost::StateName() const {
    CoreController* core = Core();
    if (!core || !core->GameStateMachine.CurrentState()) return "";
    return core->GameStateMachine.CurrentState()->Name();
}

std::int64_t GameHost::PlayerLevel() const { return app_ ? app_->GetPlayerLevel() : 0; }

int GameHost::Richness() const {
    CoreController* core = Core();
    // A result of 0 can therefore mean that there is no player yet as well as a richness of zero.
    if (!core || !core->CurrentPlayer || !core->CurrentPlayer->richManagePlayer) return 0;
    return core->CurrentPlayer->richManagePlayer->RichPoor();
}

std::int64_t GameHost::Score() const {
    CoreController* core = Core();
    return core && core->scoreController ? core->scoreController->Score : 0;
}

std::int64_t GameHost::Coins() const { return app_ ? app_->GetCurrencies() : 0; }

int GameHost::Keys() const { return app_ ? app_->GetChestRoomKeyCount() : 0; }

std::vector<std::string> GameHost::SectionNames() const {
    std::vector<std::string> names;
    if (CoreController* core = Core())
        for (const auto& s : core->currentLevelPrefabs)
            if (s) names.push_back(s->Owner().Name());
    return names;
}

std::vector<std::string> GameHost::ShownMenus() const {
    std::vector<std::string> names;
    toolkit::UIMenusController* menus = menus_.Get();
    if (!menus) return names;
    // A menu shown twice stands twice in the stack; it is listed once.
    for (const auto& menu : menus->popupStack)
        if (menu && menu->IsShown() &&
            std::find(names.begin(), names.end(), menu->Owner().Name()) == names.end())
            names.push_back(menu->Owner().Name());
    return names;
}

bool GameHost::AdShown() const {
    for (const auto& ad : ads_)
        if (ad && ad->Owner().ActiveInHierarchy()) return true;
    return false;
}

// Every key is present whatever the game is doing; values that cannot be read yet appear as zero,
// an empty string or an empty list.
nlohmann::json GameHost::StateJson() const {
    return {{"state", StateName()},   {"level", PlayerLevel()}, {"richness", Richness()},
            {"score", Score()},       {"coins", Coins()},       {"keys", Keys()},
            {"menus", ShownMenus()}, {"time", engine::Time::GameTime()},
            {"sections", SectionNames()}, {"playerSkin", app_ ? app_->Data().playerSkins.currentId : ""},
            {"pickupSkin", app_ ? app_->Data().pickupsSkins.currentId : ""}, {"ambiance", AmbianceId()},
            {"cohort", toolkit::PublisherCohortService::Current().GetPlayerCohort()}};
}

std::string GameHost::AmbianceId() const {
    game::AmbianceController* ambiance = game::AmbianceController::Instance();
    return ambiance && ambiance->CurrentAmbianceToUse() ? ambiance->CurrentAmbianceToUse()->Id() : std::string();
}

}  // namespace automation
