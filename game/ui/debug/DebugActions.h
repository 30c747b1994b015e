#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class AmbianceDef;
class AppController;
class Section;

// One line of the cohort choice list: the label shown and the cohort it sets
// ("" is none); a line without a cohort is the separator and does nothing.
struct DebugCohortChoice {
    std::string label;
    std::optional<std::string> cohort;
};

// The debug panel's shortcuts as checked calls, shared by the panel's buttons
// and the --control driver so both go the same way. Each returns an empty text
// when done, else why it cannot run now; a refused call changes nothing.
class DebugActions {
public:
    // The labels the cohort list uses.
    static constexpr const char* DefaultLevelsLabel = "DEFAULT LEVELS";
    static constexpr const char* NoCohortLabel = "NO COHORT";
    static constexpr const char* SeparatorLabel = "========================";
    static constexpr const char* OffCohortPrefix = "[OFF]";

    // Null: every action answers that there is no application controller.
    explicit DebugActions(AppController* app);

    std::string Rich();
    std::string Poor();
    // Puts the running character at the start of the finish.
    std::string Finish();
    std::string LevelUp();
    // One chest-room key, flying from `from` (may be null).
    std::string Key(engine::Transform* from = nullptr);
    std::string Restart();
    std::string QuitLevel();
    // The next level is the opening, that section and the finish; back to the menu.
    std::string ForceLevel(const std::string& section);
    // The next level is drawn as usual again; back to the menu.
    std::string ClearForcedLevel();
    // "" is no cohort; otherwise a name of CohortChoices().
    std::string ForceCohort(const std::string& cohort);
    // An ambiance of the ambiance controller's list, by id ("SunnyCity").
    std::string ForceAmbiance(const std::string& id);
    std::string ResetData(bool keepCohort);
    // Erases the progress and ends the application.
    std::string ClearDataAndQuit();
    std::string ToggleItemsNoSafe(bool on);
    // Flips the publisher SDK's log switch and ends the application (the SDK
    // reads it at start-up).
    std::string InverseSdkLogLevel();

    // The choice lists, in the panel's order.
    // The progression's sections (null entries left out).
    std::vector<Section*> Sections() const;
    // "NO COHORT", the running A/B tests, the separator, then "[OFF] name" for
    // each cohort the feature table names that no test runs, each once.
    std::vector<DebugCohortChoice> CohortChoices() const;
    std::vector<std::shared_ptr<AmbianceDef>> Ambiances() const;

    // "a, b, c" cut to a readable length ("... and 12 more").
    static std::string KnownList(const std::vector<std::string>& names);

private:
    // Empty when there is an application controller with a run controller.
    std::string NeedsRun() const;

    engine::Ref<AppController> app_;
};

}  // namespace game
