/*
 * Loads the level progression and checks that levels can be built from it. AfterLoad runs on the
 * data that Visit has filled in and passes each problem on instead of stopping at the first. The
 * checks nest: level lists go through their forced sections, section lists through their entries,
 * and each step extends the field path, so that a problem names the exact entry.
 */
#include "game/run/ProgressionDef.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "game/run/Section.h"
#include "game/track/TurnZone.h"

namespace game {

void ProgressionDef::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "replaySameLevelsAfterGameOver", replaySameLevelsAfterGameOver);
    engine::Field(v, "removePreviousSectionsForNextGame", removePreviousSectionsForNextGame);
    engine::Field(v, "useTurn", useTurn);
    engine::Field(v, "turnEachSection", turnEachSection);
    engine::Field(v, "GroundLeft", GroundLeft);
    engine::Field(v, "GroundRight", GroundRight);
    engine::Field(v, "SafeZone", SafeZone);
    engine::Field(v, "Checkpoints", Checkpoints);
    engine::Field(v, "bonusLevelStart", bonusLevelStart);
    engine::Field(v, "bonusEveryXLevels", bonusEveryXLevels);
    engine::Field(v, "levelBonus", levelBonus);
    engine::Field(v, "levels", levels);
    engine::Field(v, "levelsShorter", levelsShorter);
    engine::Field(v, "levelsDiffPath", levelsDiffPath);
    engine::Field(v, "initialSection", initialSection);
    engine::Field(v, "finalSection", finalSection);
    engine::Field(v, "finalSectionABTest", finalSectionABTest);
    engine::Field(v, "sections", sections);
    engine::Field(v, "sectionDirs", sectionDirs);
}

namespace {

// A section that fills fewer than one slot would never let the level end.
void CheckSlots(engine::AssetProblems& problems, const std::string& field, const engine::Ref<Section>& section) {
    // A missing section passes here, since single ones such as the opening may be left out;
    // CheckSectionList reports gaps in lists itself.
    if (const Section* s = section.Get(); s && s->sectionCountNormalSection < 1) {
        // A template without an owner has no name to show, so the message falls back on a question
        // mark.
        const std::string name = s->HasOwner() ? s->Owner().Name() : std::string("?");
        problems.Fail(field + ".sectionCountNormalSection",
                      "expected at least 1, section template '" + name + "' has " +
                          std::to_string(s->sectionCountNormalSection));
    }
}

void CheckSectionList(engine::AssetProblems& problems, const std::string& field,
                      const std::vector<engine::Ref<Section>>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Paths grow from the outside in, for example "levels[2].forcedSections[0]", to which
        // CheckSlots adds its own field name.
        const std::string at = field + "[" + std::to_string(i) + "]";
        if (!list[i])
            problems.Fail(at, "expected a section template, got nothing");
        else
            CheckSlots(problems, at, list[i]);
    }
}

void CheckLevels(engine::AssetProblems& problems, const std::string& field, const std::vector<LevelDef>& levels) {
    // Every list can be switched on by a feature, so none may be empty.
    if (levels.empty()) problems.Fail(field, "expected at least one level record, got an empty list");
    // An empty forcedSections list passes, as it means that the level is drawn.
    for (std::size_t i = 0; i < levels.size(); ++i)
        CheckSectionList(problems, field + "[" + std::to_string(i) + "].forcedSections", levels[i].forcedSections);
}

}  // namespace

void ProgressionDef::AfterLoad(engine::AssetProblems& problems) {
    // DrawSection refills and falls back from this list, so without entries a drawn body would
    // stay empty.
    if (sections.empty()) problems.Fail("sections", "expected at least one section template, got an empty list");
    CheckSectionList(problems, "sections", sections);
    CheckLevels(problems, "levels", levels);
    CheckLevels(problems, "levelsShorter", levelsShorter);
    CheckLevels(problems, "levelsDiffPath", levelsDiffPath);
    // The bonus level is a single record, not a list, so only its forced sections need checking.
    CheckSectionList(problems, "levelBonus.forcedSections", levelBonus.forcedSections);
    CheckSlots(problems, "initialSection", initialSection);
    CheckSlots(problems, "finalSection", finalSection);
    CheckSlots(problems, "finalSectionABTest", finalSectionABTest);
    CheckSlots(problems, "GroundLeft", GroundLeft);
    CheckSlots(problems, "GroundRight", GroundRight);
    CheckSlots(problems, "SafeZone", SafeZone);
    // Turn grounds get a second check, which belongs to TurnZone. It is called even when a ground
    // is not set and then receives null.
    TurnZone::CheckTurnSection(GroundLeft.Get(), "GroundLeft", problems);
    TurnZone::CheckTurnSection(GroundRight.Get(), "GroundRight", problems);
}

}  // namespace game
