#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/serial/Asset.h"
#include "game/run/LevelDef.h"

namespace engine {
class FieldVisitor;
class SceneObject;
}  // namespace engine

namespace game {

class Section;

// The level progression: which sections a level is drawn from, turns, bonus
// levels and the level records.
class ProgressionDef : public engine::Asset {
public:
    bool replaySameLevelsAfterGameOver = true;
    bool removePreviousSectionsForNextGame = false;
    bool useTurn = false;
    int turnEachSection = 1;
    engine::Ref<Section> GroundLeft;
    engine::Ref<Section> GroundRight;
    engine::Ref<Section> SafeZone;
    engine::Ref<engine::SceneObject> Checkpoints;  // the checkpoint marker template
    int bonusLevelStart = 3;   // counted from 1
    int bonusEveryXLevels = 3;
    LevelDef levelBonus;
    std::vector<LevelDef> levels;
    std::vector<LevelDef> levelsShorter;
    std::vector<LevelDef> levelsDiffPath;
    engine::Ref<Section> initialSection;
    engine::Ref<Section> finalSection;
    engine::Ref<Section> finalSectionABTest;
    std::vector<engine::Ref<Section>> sections;
    std::vector<std::string> sectionDirs{"sections"};  // for tools only

    void Visit(engine::FieldVisitor& v) override;
    // Refuses empty section and level lists, missing list entries and
    // sections that fill fewer than one slot.
    void AfterLoad(engine::AssetProblems& problems) override;
};

}  // namespace game
