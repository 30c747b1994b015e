/*
 * Carries out the debug shortcuts, checking first that the objects they need exist. Actions on a
 * run pass through NeedsRun, while the others look up only the controller they use. ForceLevel,
 * ForceCohort and ForceAmbiance search the same lists that Sections, CohortChoices and Ambiances
 * offer for choosing, and answer an unknown name with the known ones, cut short by KnownList.
 * Because the checks come before any change, a refusal leaves the game as it was.
 */
#include "game/ui/debug/DebugActions.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "game/ambiance/AmbianceController.h"
#include "game/ambiance/AmbianceDef.h"
#include "game/app/AppController.h"
#include "game/player/MovePlayer.h"
#include "game/player/Player.h"
#include "game/run/CoreController.h"
#include "game/run/CoreDef.h"
#include "game/run/ProgressionDef.h"
#include "game/run/Section.h"
#include "game/services/PublisherServices.h"
#include "game/track/PickUpItem.h"
#include "toolkit/ab/ABFeaturesController.h"

namespace game {

namespace {
constexpr std::size_t kKnownListLength = 240;  // characters of names quoted in a refusal

// A name as typed, cut short: refusals quote outside input.
std::string Quoted(const std::string& name) {
    constexpr std::size_t kLongest = 60;
    // A name of 75 characters becomes its first 60, three dots and the two quotes, 65 in all; one
    // of exactly 60 is kept whole.
    return "'" + (name.size() > kLongest ? name.substr(0, kLongest) + "..." : name) + "'";
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

// The controller is kept as a handle and looked up again by the actions, so one that has gone
// since is reported as missing.
DebugActions::DebugActions(AppController* app) : app_(app) {}

std::string DebugActions::KnownList(const std::vector<std::string>& names) {
    std::string out;
    std::size_t shown = 0;
    for (const std::string& name : names) {
        // An empty name is written as two quotes, since it is a real choice: it stands for no
        // cohort in ForceCohort's list.
        const std::string item = name.empty() ? "\"\"" : name;
        // The 2 is the separator. The first name is let through whatever its length, so the list
        // shows at least one. With five names of 100 characters, the second brings the text to
        // 202, the third would make 304, and the result ends with "... and 3 more". That ending is
        // not counted in the limit.
        if (shown > 0 && out.size() + item.size() + 2 > kKnownListLength) break;
        out += (shown > 0 ? ", " : "") + item;
        ++shown;
    }
    if (shown < names.size()) out += " ... and " + std::to_string(names.size() - shown) + " more";
    // Only an empty list gets here with no text, because empty names were written as quotes.
    return out.empty() ? "none" : out;
}

// Callers use app_ and coreGame without further checks once this returns empty. It does not tell
// whether a level is being played; Finish tests that itself.
std::string DebugActions::NeedsRun() const {
    AppController* app = app_.Get();
    if (!app) return "there is no application controller";
    if (!app->coreGame) return "the application controller has no run controller";
    return {};
}

// Asks only for the application controller, not for a run controller; Poor, LevelUp and Key do the
// same.
std::string DebugActions::Rich() {
    AppController* app = app_.Get();
    if (!app) return "there is no application controller";
    app->DebugRich();
    return {};
}

std::string DebugActions::Poor() {
    AppController* app = app_.Get();
    if (!app) return "there is no application controller";
    app->DebugPoor();
    return {};
}

std::string DebugActions::Finish() {
    if (std::string why = NeedsRun(); !why.empty()) return why;
    CoreController& core = *app_->coreGame;
    const GameStateType* state = core.CurrentState();
    // States are compared by address, so only the run's own GS_STARTED object passes.
    if (state != &core.GS_STARTED)
        return "no level is running (the run is in " + (state ? state->Name() : std::string("no state")) + ")";
    Player* player = core.CurrentPlayer.Get();
    if (!player) return "the run has no character";
    const auto& sections = core.CurrentSections;
    // The finish is the last section, so the one before it is at size minus 2: index 3 of 5. With
    // fewer than two sections that index would not exist.
    if (sections.size() < 2) return "the level has no section before its finish";
    Section* beforeFinish = sections[sections.size() - 2].Get();
    engine::Transform* end = beforeFinish ? beforeFinish->endLevel.Get() : nullptr;
    if (!end) return "the section before the finish has no endLevel node";
    // The character is moved only now, after the last check that can refuse.
    player->GetTransform().SetPositionAndRotation(end->Position(), end->Rotation());
    // Turns skipped on the way are never taken: the run goes on along the
    // axis the finish lies on.
    if (MovePlayer* move = player->movePlayer.Get()) {
        const glm::vec3 forward = end->Forward();
        // True when the finish lies mostly along z. Absolute values make both directions of an
        // axis count alike: a forward of (0, 0, -1) gives true, (1, 0, 0) gives false, and a tie
        // goes to z.
        move->RestoreTrackAxis(std::abs(forward.z) >= std::abs(forward.x));
    }
    return {};
}

std::string DebugActions::LevelUp() {
    AppController* app = app_.Get();
    if (!app) return "there is no application controller";
    app->DebugNextLevel();
    return {};
}

std::string DebugActions::Key(engine::Transform* from) {
    AppController* app = app_.Get();
    if (!app) return "there is no application controller";
    app->GainChestRoomKey(1, from);
    return {};
}

std::string DebugActions::Restart() {
    if (std::string why = NeedsRun(); !why.empty()) return why;
    app_->Restart();
    return {};
}

std::string DebugActions::QuitLevel() {
    if (std::string why = NeedsRun(); !why.empty()) return why;
    app_->Quit();
    return {};
}

std::vector<Section*> DebugActions::Sections() const {
    std::vector<Section*> out;
    AppController* app = app_.Get();
    CoreController* core = app ? app->coreGame.Get() : nullptr;
    CoreDef* def = core ? core->def.get() : nullptr;
    ProgressionDef* progression = def ? def->GetProgression() : nullptr;
    // A gap anywhere in the chain from the application to the progression gives an empty list,
    // which ForceLevel reports as "known: none".
    if (!progression) return out;
    for (const engine::Ref<Section>& s : progression->sections)
        if (Section* section = s.Get()) out.push_back(section);
    return out;
}

std::string DebugActions::ForceLevel(const std::string& sectionName) {
    if (std::string why = NeedsRun(); !why.empty()) return why;
    const std::vector<Section*> sections = Sections();
    std::vector<std::string> names;
    for (Section* section : sections) {
        if (section->Owner().Name() == sectionName) {
            // Set before Quit, so the choice is in place when the run is left. If two sections
            // share a name, the first in the list wins.
            app_->coreGame->debugForcedLevel = {engine::Ref<Section>(section)};
            app_->Quit();
            return {};
        }
        names.push_back(section->Owner().Name());
    }
    return "no section named " + Quoted(sectionName) + "; known: " + KnownList(names);
}

std::string DebugActions::ClearForcedLevel() {
    if (std::string why = NeedsRun(); !why.empty()) return why;
    app_->coreGame->debugForcedLevel.clear();
    app_->Quit();
    return {};
}

std::vector<DebugCohortChoice> DebugActions::CohortChoices() const {
    std::vector<DebugCohortChoice> out;
    out.push_back({NoCohortLabel, std::string()});
    const std::vector<std::string> tests = PublisherServices::Instance().GetAbTests();
    // Tests without a name are left out, as the empty cohort already belongs to the first line.
    for (const std::string& test : tests)
        if (!test.empty()) out.push_back({test, test});
    out.push_back({SeparatorLabel, std::nullopt});
    std::vector<std::string> off;
    toolkit::ABFeaturesController* features = toolkit::ABFeaturesController::Instance();
    if (features && features->def)
        for (const toolkit::ABFeature& feature : features->def->features)
            for (const toolkit::ABCohortDef& modifier : feature.modifierCohort)
                if (!modifier.cohort.empty() && !Contains(tests, modifier.cohort) && !Contains(off, modifier.cohort))
                    off.push_back(modifier.cohort);
    // The prefix goes on the label alone; the cohort keeps its plain name, which is what
    // ForceCohort compares.
    for (const std::string& cohort : off) out.push_back({std::string(OffCohortPrefix) + cohort, cohort});
    return out;
}

std::string DebugActions::ForceCohort(const std::string& cohort) {
    AppController* app = app_.Get();
    if (!app) return "there is no application controller";
    std::vector<std::string> known;
    for (const DebugCohortChoice& choice : CohortChoices()) {
        // The separator has no cohort, so it must be skipped before the value is read.
        if (!choice.cohort) continue;
        if (*choice.cohort == cohort) {
            app->SetPlayerCohort(cohort);
            return {};
        }
        known.push_back(*choice.cohort);
    }
    return "no cohort named " + Quoted(cohort) + "; known: " + KnownList(known);
}

std::vector<std::shared_ptr<AmbianceDef>> DebugActions::Ambiances() const {
    std::vector<std::shared_ptr<AmbianceDef>> out;
    AmbianceController* ambiance = AmbianceController::Instance();
    if (!ambiance || !ambiance->ambiancesDef) return out;
    // Null entries are dropped here, so ForceAmbiance can read each Id without checking.
    for (const std::shared_ptr<AmbianceDef>& def : ambiance->ambiancesDef->GetAmbiancesList())
        if (def) out.push_back(def);
    return out;
}

std::string DebugActions::ForceAmbiance(const std::string& id) {
    AmbianceController* ambiance = AmbianceController::Instance();
    if (!ambiance) return "there is no ambiance controller";
    std::vector<std::string> known;
    for (const std::shared_ptr<AmbianceDef>& def : Ambiances()) {
        if (def->Id() == id) {
            ambiance->ForceAmbiance(def);
            return {};
        }
        known.push_back(def->Id());
    }
    return "no ambiance named " + Quoted(id) + "; known: " + KnownList(known);
}

std::string DebugActions::ResetData(bool keepCohort) {
    AppController* app = app_.Get();
    if (!app) return "there is no application controller";
    app->ResetData(keepCohort, false);
    return {};
}

std::string DebugActions::ClearDataAndQuit() {
    AppController* app = app_.Get();
    if (!app) return "there is no application controller";
    // The second argument is true here and false in ResetData; the cohort is not kept either.
    app->ResetData(false, true);
    return {};
}

std::string DebugActions::ToggleItemsNoSafe(bool on) {
    // The flag is static, shared by the pickup items, so no controller is needed and this action
    // cannot be refused.
    PickUpItem::DebugItemNoSafeEnabled = on;
    return {};
}

std::string DebugActions::InverseSdkLogLevel() {
    AppController* app = app_.Get();
    if (!app) return "there is no application controller";
    // The switch must be flipped before the application is told to quit, since the new value
    // matters only at the next start.
    app->InverseSdkLogLevel();
    engine::Application::Quit();
    return {};
}

}  // namespace game
